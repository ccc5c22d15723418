// A long query cancelled from the user's thread: the server stops its
// statement (in process and through the daemon; on SQLite, and on PostgreSQL in
// the database runs), the fetch ends as cancelled, no statement or cursor is
// left behind on the server, and the next query of the same server object runs.
// A cancel that finds no call running stops nothing later.
#include "DemoServerFixture.h"

#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/QueryServer.h"
#include "appserver/objects/ServerEnvironment.h"
#include "framework/data/QueryFetch.h"
#include "platform/automation/RemoteDispatch.h"
#include "support/TestDatabase.h"

#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>

using kv::QueryFetch;
using kv::Variant;
using kv::server::DemoIdentity;
using namespace std::chrono_literals;

namespace {

// Enough payables that their query still runs when the test cancels it, few
// enough to be written in seconds.
constexpr int bulkPayables = 200'000;
constexpr auto cancelAfter = 300ms;
// A loaded machine takes its time to stop; a statement left to run its course
// (or its 30-second limit) takes far longer.
constexpr auto stopBound = 15s;
const QString loopback = QStringLiteral("127.0.0.2");

QString bulkCompany()
{
    static QTemporaryDir folder;
    static const QString location = [] {
        const QString path = kvtest::onPostgreSql() ? kvtest::postgreSqlDemoClone() : folder.filePath("bulk.sqlite");
        kv::server::Database database(path);
        kv::server::DemoData::fill(database);
        kv::server::DemoData::addBulkPayables(database, bulkPayables);
        return path;
    }();
    return location;
}

// The payables page's request for one supplier, as the inquiry sends it.
Variant payablesRequest(const QString& supplier)
{
    Variant request = Variant::createArray(0, 13);
    request[0] = "ACPTA";
    request[1] = "53";
    request[2] = "";
    request[3] = 1;
    request[4] = "";
    request[5] = DemoIdentity::databaseName;
    request[6] = DemoIdentity::company;
    request[12] = Variant::arrayOf({QStringLiteral(" and ACPTA.TA004='%1'").arg(supplier),
                                    QStringLiteral(" and ACPTI.TI004='%1'").arg(supplier)});
    request[13] = "CHS";
    return request;
}

struct CancelledFetch {
    QueryFetch::Outcome outcome = QueryFetch::Outcome::Finished;
    std::chrono::steady_clock::duration stopping{};
};

// Cancels the fetch while it runs, again and again as the form does, until it
// returns. `beforeFirstCancel` runs just before the first cancel is sent.
CancelledFetch cancelWhileRunning(QueryFetch& fetch, const std::function<void()>& beforeFirstCancel = {})
{
    std::future<QueryFetch::Outcome> running = std::async(std::launch::async, [&fetch] { return fetch.run(); });
    if (running.wait_for(cancelAfter) == std::future_status::ready)
        ADD_FAILURE() << "the query ended before it could be cancelled: the bulk company is too small";
    if (beforeFirstCancel)
        beforeFirstCancel();
    const auto cancelled = std::chrono::steady_clock::now();
    do {
        fetch.cancel();
    } while (running.wait_for(50ms) != std::future_status::ready && std::chrono::steady_clock::now() - cancelled < stopBound);
    CancelledFetch result;
    result.outcome = running.get();
    result.stopping = std::chrono::steady_clock::now() - cancelled;
    return result;
}

std::int64_t resultRows(const QueryFetch& fetch)
{
    return fetch.result().resultRows;
}

// The next query of the same object runs to its end: nothing of the cancelled
// one is in its way.
void expectNextQueryRuns(const kv::DispatchPtr& server)
{
    QueryFetch next(server, payablesRequest(QLatin1String(DemoIdentity::supplier)));
    ASSERT_EQ(next.run(), QueryFetch::Outcome::Finished);
    EXPECT_TRUE(next.result().accepted);
    EXPECT_EQ(next.result().version.section(QLatin1Char(';'), 1), QString());
    EXPECT_GT(resultRows(next), 0);
}

void expectNoStatementRunning(const QString& location)
{
    if (kvtest::onPostgreSql()) {
        EXPECT_EQ(kvtest::activePostgreSqlStatements(location), 0);
    }
}

int busyStatements(sqlite3* connection)
{
    int busy = 0;
    for (sqlite3_stmt* statement = sqlite3_next_stmt(connection, nullptr); statement;
         statement = sqlite3_next_stmt(connection, statement))
        busy += sqlite3_stmt_busy(statement) ? 1 : 0;
    return busy;
}

TEST(QueryCancel, InProcessTheServerStopsTheStatementAndKeepsNothingOpen)
{
    kvtest::demoDatabase();
    const auto server = std::make_shared<kv::server::QueryServer>(std::make_shared<kv::server::Database>(bulkCompany()));
    QueryFetch fetch(server, payablesRequest(QLatin1String(DemoIdentity::bulkSupplier)));

    const CancelledFetch cancelled = cancelWhileRunning(fetch);

    EXPECT_EQ(cancelled.outcome, QueryFetch::Outcome::Cancelled);
    EXPECT_LT(cancelled.stopping, stopBound);
    EXPECT_LT(fetch.rowsFetched(), bulkPayables);
    if (!kvtest::onPostgreSql()) {
        EXPECT_EQ(busyStatements(server->database().handle()), 0);
    }
    expectNoStatementRunning(bulkCompany());
    expectNextQueryRuns(server);
}

// A query through a daemon that runs at most `runningCalls` calls at once (0:
// its default), cancelled while it runs.
void expectCancelThroughTheDaemon(int runningCalls)
{
    kvtest::demoDatabase();
    kv::server::ServerEnvironment::setDatabasePath(bulkCompany());
    const auto restorePath = qScopeGuard([] { kv::server::ServerEnvironment::setDatabasePath({}); });
    QMutex logMutex;
    QStringList log;
    kvtest::DaemonOnLoopback daemon(loopback, 0, [&](kv::server::DaemonOptions& options) {
        options.runningCalls = runningCalls;
        options.log = [&](const QString& line) {
            const QMutexLocker lock(&logMutex);
            log << line;
        };
    });
    const kv::DispatchPtr server = kv::RemoteDispatch::create(loopback, daemon.port, QStringLiteral("KvQueryS.Class1"));
    QueryFetch fetch(server, payablesRequest(QLatin1String(DemoIdentity::bulkSupplier)));
    qsizetype loggedBeforeTheCancel = 0;

    const CancelledFetch cancelled = cancelWhileRunning(fetch, [&] {
        const QMutexLocker lock(&logMutex);
        loggedBeforeTheCancel = log.size();
    });

    EXPECT_EQ(cancelled.outcome, QueryFetch::Outcome::Cancelled);
    EXPECT_LT(cancelled.stopping, stopBound);
    {
        // The daemon took the cancel beside the running call, and the call it
        // met ended with it: a read whose statement stopped with the cancel's
        // message, the request (whose statement, on PostgreSQL the whole read,
        // stopped inside it; no rows were asked for after it), or the cursor
        // closed between two packets. The call the cancel stopped may log its
        // end before the cancel logs its own line, so every call logged since
        // the cancel was sent counts.
        const QMutexLocker lock(&logMutex);
        const QStringList calls = log.mid(loggedBeforeTheCancel).filter(QStringLiteral("KvQueryS.Class1."));
        const QRegularExpression cancelLine(QStringLiteral(".*KvQueryS\\.Class1\\.\\(cancel\\) 204.*"));
        ASSERT_GE(calls.indexOf(cancelLine), 0) << log.join('\n').toStdString();
        QStringList ends = calls;
        ends.removeIf([&](const QString& call) { return cancelLine.match(call).hasMatch(); });
        const bool ended = std::any_of(ends.begin(), ends.end(), [runningCalls](const QString& call) {
            // With one place a call still running when the cancel is sent
            // can only be the one it met, as no other call could start.
            return call.contains(QStringLiteral("查询已取消")) || call.contains(QStringLiteral(".GetQueryData 200"))
                || (runningCalls != 1 && call.contains(QStringLiteral(".ProviderClose 200")));
        });
        EXPECT_TRUE(ended) << log.join('\n').toStdString();
    }
    expectNoStatementRunning(bulkCompany());
    expectNextQueryRuns(server);
}

TEST(QueryCancel, ThroughTheDaemonTheCancelReachesTheRunningCall)
{
    expectCancelThroughTheDaemon(0);
}

// The running query holds the daemon's only place for calls: the cancel must
// not wait for that place, or it would arrive when the query has ended.
TEST(QueryCancel, ThroughTheDaemonTheCancelDoesNotWaitForAPlaceToRun)
{
    expectCancelThroughTheDaemon(1);
}

// A cancel that came when nothing ran (late, after the call it meant had
// ended) must not stop the next call.
TEST(QueryCancel, ACancelWithNoCallRunningStopsNothingLater)
{
    const auto server = std::make_shared<kv::server::QueryServer>(std::make_shared<kv::server::Database>(kvtest::demoDatabase()));
    server->cancelRunningCall();
    expectNextQueryRuns(server);
}

// The statement itself stops, wherever it is: a cross join over the demo's
// payables runs for minutes; cancelled from another thread it ends at once
// with the cancel's message, and the connection runs the next statement.
TEST(QueryCancel, AClientStatementStopsWhenCancelledFromAnotherThread)
{
    kv::server::Database database(kvtest::demoDatabase());
    std::future<QString> running = std::async(std::launch::async, [&database] {
        try {
            database.query(QStringLiteral("SELECT COUNT(*) FROM ACPTA A, ACPTA B, ACPTA C"));
            return QStringLiteral("finished");
        } catch (const kv::AutomationError& error) {
            return error.message();
        }
    });
    ASSERT_EQ(running.wait_for(cancelAfter), std::future_status::timeout) << "the statement ended before it could be cancelled";
    const auto cancelled = std::chrono::steady_clock::now();
    do {
        database.cancelClientStatement();
    } while (running.wait_for(50ms) != std::future_status::ready && std::chrono::steady_clock::now() - cancelled < stopBound);
    EXPECT_EQ(running.get(), QStringLiteral("查询已取消"));
    expectNoStatementRunning(kvtest::demoDatabase());
    database.clearCancel();
    const kv::server::QueryResult next = database.query(QStringLiteral("SELECT COUNT(*) FROM ACPTA"));
    ASSERT_EQ(next.rows.size(), 1u);
    EXPECT_GT(next.rows[0][0].toInt64(), 0);
}

} // namespace
