// PostgreSQL sessions outlive their server objects: the next Database of the
// same location takes the session the last one gave back, and a kept session
// the database server has ended meanwhile is replaced by a new one instead of
// failing the next statement. Runs on PostgreSQL only.
#include "appserver/database/Database.h"
#include "appserver/database/DatabaseLocation.h"
#include "appserver/database/PgSessionPool.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using kv::server::Database;
using kv::server::DatabaseLocation;
using kv::server::PgSessionPool;

namespace {

int suppliers(Database& database)
{
    return database.query(QStringLiteral("SELECT COUNT(*) FROM PURMA")).rows.at(0).at(0).toInt();
}

TEST(PgSessionPool, TheNextDatabaseTakesTheSessionTheLastGaveBack)
{
    if (!kvtest::onPostgreSql())
        GTEST_SKIP() << "PostgreSQL only";
    const QString location = kvtest::postgreSqlDemoClone();
    const QString info = DatabaseLocation::connectionInfo(location);
    int expected = 0;
    {
        Database first(location);
        expected = suppliers(first);
    }
    EXPECT_EQ(PgSessionPool::kept(info), 1u);
    {
        Database second(location);
        EXPECT_EQ(PgSessionPool::kept(info), 0u);
        EXPECT_EQ(suppliers(second), expected);
    }
    EXPECT_EQ(PgSessionPool::kept(info), 1u);
}

TEST(PgSessionPool, AKeptSessionTheServerEndedIsReplaced)
{
    if (!kvtest::onPostgreSql())
        GTEST_SKIP() << "PostgreSQL only";
    const QString location = kvtest::postgreSqlDemoClone();
    const QString info = DatabaseLocation::connectionInfo(location);
    int expected = 0;
    {
        Database first(location);
        expected = suppliers(first);
    }
    ASSERT_EQ(PgSessionPool::kept(info), 1u);
    EXPECT_GE(kvtest::endOtherPostgreSqlSessions(location), 1);
    Database next(location);
    EXPECT_EQ(PgSessionPool::kept(info), 0u);
    EXPECT_EQ(suppliers(next), expected);
}

} // namespace
