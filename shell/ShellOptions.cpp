/*
 * Turns the command line into ShellOptions with QCommandLineParser, starting from the struct's
 * defaults and replacing only the options given. Usage errors and the help request both return
 * nothing, with the text in error. The static checks read raw argv or the environment, so they can
 * run before the application object exists.
 */
#include "ShellOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace kvshell {

namespace {

// Base 0 follows the C convention, so a leading 0 reads as octal and "017" gives 15; anything that
// is not a whole number fails.
bool readNumber(const QString& text, std::int64_t* value)
{
    bool ok = false;
    *value = text.toLongLong(&ok, 0);   // base 0: "0x1F" and "31" alike
    return ok;
}

} // namespace

std::optional<ShellOptions> ShellOptions::parse(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reference shell: runs a module library and its controller."));
    parser.addHelpOption();
    const QCommandLineOption library(QStringLiteral("library"), QStringLiteral("Module library."), QStringLiteral("PATH"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User id."), QStringLiteral("TEXT"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Company code."), QStringLiteral("TEXT"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Company database."), QStringLiteral("TEXT"));
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("Run mode."), QStringLiteral("N"));
    const QCommandLineOption rights(QStringLiteral("rights"), QStringLiteral("Shell rights bits."), QStringLiteral("N"));
    const QCommandLineOption argument(QStringLiteral("argument"), QStringLiteral("Run-mode argument."), QStringLiteral("TEXT"));
    const QCommandLineOption condition(QStringLiteral("condition"), QStringLiteral("Start condition."), QStringLiteral("TEXT"));
    const QCommandLineOption modal(QStringLiteral("modal"), QStringLiteral("Show the form modally."));
    const QCommandLineOption dependency(QStringLiteral("dependency-version"), QStringLiteral("Work-centre interface version."), QStringLiteral("N"));
    const QCommandLineOption noWorkCenter(QStringLiteral("no-work-center"), QStringLiteral("Leave WorkCenter empty."));
    const QCommandLineOption noBlock(QStringLiteral("no-parameter-block"), QStringLiteral("Start array of four elements."));
    const QCommandLineOption script(QStringLiteral("script"), QStringLiteral("Scripted session (- for stdin)."), QStringLiteral("FILE"));
    const QCommandLineOption offscreen(QStringLiteral("offscreen"), QStringLiteral("Use the offscreen platform."));
    parser.addOptions({library, user, company, database, mode, rights, argument, condition, modal, dependency,
                       noWorkCenter, noBlock, script, offscreen});
    // Unlike process, parse neither prints nor exits, so unknown options come back as error text.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // The help text also comes back through error, and no options are returned.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }

    ShellOptions options;
    // Without --library, the library is looked up in the directory of the shell's own executable.
    options.library = parser.isSet(library)
        ? parser.value(library)
        : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Venq31c.so"));
    if (parser.isSet(user))
        options.user = parser.value(user);
    if (parser.isSet(company))
        options.company = parser.value(company);
    if (parser.isSet(database))
        options.database = parser.value(database);
    struct NumberOption {
        const QCommandLineOption& option;
        std::int64_t* target;
    };
    // The numbers are read as 64-bit values seeded with the defaults, so an unset option keeps 0,
    // 255 or 8000.
    std::int64_t modeValue = options.mode, rightsValue = options.rights, dependencyValue = options.dependencyVersion;
    for (const NumberOption& number : {NumberOption{mode, &modeValue}, NumberOption{rights, &rightsValue},
                                       NumberOption{dependency, &dependencyValue}}) {
        // The first bad number stops parsing: "--mode x" gives "--mode needs a number, not 'x'".
        if (parser.isSet(number.option) && !readNumber(parser.value(number.option), number.target)) {
            *error = QStringLiteral("--%1 needs a number, not '%2'")
                         .arg(number.option.names().first(), parser.value(number.option));
            return std::nullopt;
        }
    }
    options.mode = std::int32_t(modeValue);
    // Conversion to unsigned wraps: "--rights -1" gives 0xFFFFFFFF.
    options.rights = std::uint32_t(rightsValue);
    options.dependencyVersion = std::int32_t(dependencyValue);
    if (parser.isSet(argument))
        options.argument = parser.value(argument);
    if (parser.isSet(condition))
        options.condition = parser.value(condition);
    options.modal = parser.isSet(modal);
    options.noWorkCenter = parser.isSet(noWorkCenter);
    options.noParameterBlock = parser.isSet(noBlock);
    if (parser.isSet(script))
        options.script = parser.value(script);
    options.offscreen = parser.isSet(offscreen);
    return options;
}

QString ShellOptions::databaseFile() const
{
    // Only an existing regular file counts, returned as an absolute path; the default "DEMO" gives
    // empty unless such a file exists in the working directory.
    return QFileInfo(database).isFile() ? QFileInfo(database).absoluteFilePath() : QString();
}

bool ShellOptions::wantsOffscreen(int argc, char** argv)
{
    // Only an exact "--offscreen" matches, so "--offscreen=1" does not; argv[0] is skipped.
    for (int index = 1; index < argc; ++index)
        if (std::strcmp(argv[index], "--offscreen") == 0)
            return true;
    return false;
}

bool ShellOptions::wantsHelp(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index)
        if (std::strcmp(argv[index], "--help") == 0 || std::strcmp(argv[index], "-h") == 0)
            return true;
    return false;
}

bool ShellOptions::hasDisplay()
{
    // Any one of the three variables being non-empty is enough; their values are not checked.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace kvshell
