// kvinstall: lays out an installation of this system in a folder through the one
// installation writer (InstallationWriter), for scripts/demo and the scripted
// sessions of tests/e2e.
//   kvinstall DIR [--ui-code-page 936|950|437] [--server HOST:PORT]
//                 [--server-library FILE] [--demo-company fresh|if-missing]
//                 [--postgresql HOST:PORT --postgresql-database NAME
//                  --postgresql-user NAME --postgresql-password TEXT]
// The server objects' library defaults to libkvappserver.so beside kvinstall.
// Without --demo-company no database is written.
#include "support/installation/InstallationWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>

namespace {

using kvtest::InstallationLayout;
using kvtest::InstallationWriter;

// One parsed command line: the root folder, the layout built from the options, and whether and how
// to write the demo company.
struct Request {
    QString root;
    InstallationLayout layout;
    std::optional<InstallationWriter::DemoCompany> demoCompany;
};

// "HOST:PORT" split; false when it is not of that form.
bool splitAddress(const QString& text, QString* host, int* port)
{
    // The host is anything without a colon and the port is one to five digits, so "host:" or
    // "::1:211" fail to match.
    static const QRegularExpression form(QStringLiteral("^([^:]+):([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    *host = match.captured(1);
    *port = match.captured(2).toInt();
    // The five-digit pattern still admits values such as 70000, which are refused here; *host and
    // *port are written even then.
    return *port <= 65535;
}

std::optional<Request> parse(const QCoreApplication& application, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lays out an installation: registry file, client and server folders."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("The installation's root folder."));
    const QCommandLineOption codePage(QStringLiteral("ui-code-page"), QStringLiteral("Interface code page: 936, 950 or 437."),
                                      QStringLiteral("N"), QStringLiteral("936"));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Where the client reaches the server objects."),
                                    QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:211"));
    // The default library is looked for beside the running kvinstall, in the application's folder.
    const QCommandLineOption library(QStringLiteral("server-library"), QStringLiteral("The server objects' library."),
                                     QStringLiteral("FILE"),
                                     QCoreApplication::applicationDirPath() + QStringLiteral("/libkvappserver.so"));
    const QCommandLineOption demoCompany(QStringLiteral("demo-company"),
                                         QStringLiteral("Write the demo company: fresh, or if-missing (keeps a SQLite file)."),
                                         QStringLiteral("WHEN"));
    const QCommandLineOption postgreSql(QStringLiteral("postgresql"), QStringLiteral("The database's PostgreSQL server."),
                                        QStringLiteral("HOST:PORT"));
    const QCommandLineOption postgreSqlDatabase(QStringLiteral("postgresql-database"), QStringLiteral("Its database."),
                                                QStringLiteral("NAME"));
    const QCommandLineOption postgreSqlUser(QStringLiteral("postgresql-user"), QStringLiteral("Its user."), QStringLiteral("NAME"));
    const QCommandLineOption postgreSqlPassword(QStringLiteral("postgresql-password"), QStringLiteral("The user's password."),
                                                QStringLiteral("TEXT"));
    parser.addOptions({codePage, server, library, demoCompany, postgreSql, postgreSqlDatabase, postgreSqlUser,
                       postgreSqlPassword});
    // process handles --help and unknown options itself and exits before the checks below run.
    parser.process(application);

    // Exactly one folder: giving none or two fails with the same message.
    if (parser.positionalArguments().size() != 1) {
        *error = QStringLiteral("name one folder");
        return std::nullopt;
    }
    // The layout starts from InstallationLayout's defaults and only the options read below change
    // it, so folders and language packs keep their demo values.
    Request request{parser.positionalArguments().constFirst(), {}, std::nullopt};
    InstallationLayout& layout = request.layout;
    layout.serverLibrary = parser.value(library);
    // A non-numeric value becomes 0 through toInt and is then refused like any unlisted code page.
    layout.uiCodePage = parser.value(codePage).toInt();
    if (layout.uiCodePage != 936 && layout.uiCodePage != 950 && layout.uiCodePage != 437) {
        *error = QStringLiteral("--ui-code-page takes 936, 950 or 437");
        return std::nullopt;
    }
    if (!splitAddress(parser.value(server), &layout.serverAddress, &layout.serverPort)) {
        *error = QStringLiteral("--server takes HOST:PORT, for example 127.0.0.2:2110");
        return std::nullopt;
    }
    // Without the option demoCompany stays empty and main writes no database.
    if (parser.isSet(demoCompany)) {
        const QString when = parser.value(demoCompany);
        if (when != QLatin1String("fresh") && when != QLatin1String("if-missing")) {
            *error = QStringLiteral("--demo-company takes fresh or if-missing");
            return std::nullopt;
        }
        request.demoCompany = when == QLatin1String("fresh") ? InstallationWriter::DemoCompany::Fresh
                                                             : InstallationWriter::DemoCompany::IfMissing;
    }
    // The other --postgresql-* options are ignored without --postgresql; an empty password is
    // accepted, but an empty database name or user is refused.
    if (parser.isSet(postgreSql)) {
        layout.postgreSql = kvtest::PostgreSqlDatabase{parser.value(postgreSql), parser.value(postgreSqlDatabase),
                                                       parser.value(postgreSqlUser), parser.value(postgreSqlPassword)};
        if (layout.postgreSql->name.isEmpty() || layout.postgreSql->user.isEmpty()) {
            *error = QStringLiteral("--postgresql needs --postgresql-database and --postgresql-user");
            return std::nullopt;
        }
    }
    return request;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QString error;
    const std::optional<Request> request = parse(application, &error);
    if (!request) {
        std::fprintf(stderr, "kvinstall: %s\n", qPrintable(error));
        return 2;
    }
    try {
        // write runs first, so the registry and both profiles are in place before writeDemoCompany
        // creates or updates the database.
        const InstallationWriter writer(request->root, request->layout);
        writer.write();
        if (request->demoCompany)
            writer.writeDemoCompany(*request->demoCompany);
    } catch (const std::exception& failure) {
        // Anything thrown as std::exception ends with status 1, distinct from the 2 returned for a
        // bad command line.
        std::fprintf(stderr, "kvinstall: %s\n", failure.what());
        return 1;
    }
    return 0;
}
