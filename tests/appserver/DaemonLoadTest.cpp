// A small run of the load benchmark: two daemon processes over one database
// (SQLite, or PostgreSQL when the run has a server),
// a few clients spread over both, every kind of call of the mix, no error, and
// the database as it was afterwards (each client deletes what it inserted).
#include "DaemonLoad.h"

#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString daemonProgram()
{
    const QString folder = qEnvironmentVariableIsSet("KV_BINARY_DIR") ? qEnvironmentVariable("KV_BINARY_DIR")
                                                                      : QCoreApplication::applicationDirPath();
    return QDir(folder).filePath(QStringLiteral("kvappserver"));
}

QString supplierCount(const QString& databaseFile)
{
    kv::server::Database database(databaseFile);
    return database.query(QStringLiteral("SELECT COUNT(*) FROM PURMA")).rows.at(0).at(0).toString();
}

TEST(DaemonLoad, ClientsOverTwoDaemonsMakeEveryKindOfCallWithoutError)
{
    QTemporaryDir folder;
    const QString database = kvtest::onPostgreSql() ? kvtest::postgreSqlDemoClone()
                                                    : folder.filePath(QStringLiteral("load.sqlite"));
    kv::server::DemoData::ensure(database);
    const QString suppliersBefore = supplierCount(database);
    {
        kvload::DaemonProcesses daemons(daemonProgram(), {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")},
                                        database, folder.path());
        kvload::LoadPlan plan;
        plan.hosts = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")};
        plan.port = daemons.port();
        plan.clients = 4;
        plan.callsPerClient = 20;
        const kvload::LoadResult result = kvload::runLoad(plan);
        EXPECT_EQ(result.errors, 0) << result.firstErrors.join('\n').toStdString();
        EXPECT_EQ(result.calls, 80);
        EXPECT_EQ(result.latencyMilliseconds.size(), 80u);
    }
    EXPECT_EQ(supplierCount(database), suppliersBefore);
    QFile log(folder.filePath(QStringLiteral("127.0.0.3.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray second = log.readAll();
    // Client 1 goes to the second daemon, from its own address.
    for (const char* call : {"127.0.1.2 VovEZ01O.Class1.Connect 200", "VovEZ01O.Class1.ProviderApply 200",
                             "KvQueryS.Class1.GetQueryData 200", "VovEZ01O.Class1.ProviderFetch 200"})
        EXPECT_TRUE(second.contains(call)) << call;
}

} // namespace
