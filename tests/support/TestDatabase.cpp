#include "support/TestDatabase.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace kvtest {
namespace {

QString serverSettings() { return qEnvironmentVariable("KV_TEST_POSTGRESQL").trimmed(); }

QString templateName()
{
    const QString name = qEnvironmentVariable("KV_TEST_POSTGRESQL_TEMPLATE").trimmed();
    return name.isEmpty() ? QStringLiteral("kvt_template") : name;
}

// Runs one statement on the maintenance database; libpq's message on failure.
QString runOnServer(const QString& statement)
{
    const QByteArray settings = (serverSettings() + QStringLiteral(" dbname=postgres")).toUtf8();
    PGconn* connection = PQconnectdb(settings.constData());
    QString failure;
    if (PQstatus(connection) != CONNECTION_OK) {
        failure = QString::fromUtf8(PQerrorMessage(connection));
    } else {
        PGresult* result = PQexec(connection, statement.toUtf8().constData());
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            failure = QString::fromUtf8(PQerrorMessage(connection));
        PQclear(result);
    }
    PQfinish(connection);
    return failure.trimmed();
}

// The clones of this process, dropped at its end whoever still holds them open.
struct Clones {
    std::mutex mutex;
    QStringList names;
    ~Clones()
    {
        for (const QString& name : names)
            runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
};

Clones& clones()
{
    static Clones created;
    return created;
}

} // namespace

bool onPostgreSql()
{
    return !serverSettings().isEmpty();
}

QString postgreSqlDemoClone()
{
    Clones& all = clones();
    std::lock_guard lock(all.mutex);
    const QString name = QStringLiteral("kvt_%1_%2").arg(getpid()).arg(all.names.size() + 1);
    QString failure;
    // Another process may be cloning the template at this moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        failure = runOnServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName()));
        if (failure.isEmpty() || !failure.contains(QLatin1String("being accessed by other users")))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!failure.isEmpty()) {
        ADD_FAILURE() << "cannot clone the demo database: " << failure.toStdString();
        return {};
    }
    all.names << name;
    return QStringLiteral("pg:%1 dbname=%2").arg(serverSettings(), name);
}

namespace {

// The first value `question` answers about the other sessions of the
// location's database; -1 (and a test failure) when it cannot be asked.
int askAboutOtherSessions(const QString& location, const char* question)
{
    const QByteArray settings = location.mid(location.indexOf(QLatin1Char(':')) + 1).toUtf8();
    PGconn* connection = PQconnectdb(settings.constData());
    int answer = -1;
    if (PQstatus(connection) == CONNECTION_OK) {
        PGresult* result = PQexec(connection, question);
        if (PQresultStatus(result) == PGRES_TUPLES_OK)
            answer = std::atoi(PQgetvalue(result, 0, 0));
        PQclear(result);
    }
    if (answer < 0)
        ADD_FAILURE() << "cannot ask pg_stat_activity: " << PQerrorMessage(connection);
    PQfinish(connection);
    return answer;
}

} // namespace

int activePostgreSqlStatements(const QString& location)
{
    return askAboutOtherSessions(location, "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                           " AND state = 'active' AND pid <> pg_backend_pid()");
}

int endOtherPostgreSqlSessions(const QString& location)
{
    // Waits (up to ten seconds) until each session's process has gone, so the
    // caller's next call meets the ended session, however slow the machine.
    return askAboutOtherSessions(location, "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity"
                                           " WHERE datname = current_database() AND pid <> pg_backend_pid()");
}

QString demoCopy(const QString& source, const QString& target)
{
    if (onPostgreSql())
        return postgreSqlDemoClone();
    return QFile::copy(source, target) ? target : QString();
}

} // namespace kvtest
