// PostgreSQL sessions outlive their server objects: the next Database of the
// same location takes the session the last one gave back, and a kept session
// the database server has ended meanwhile is replaced by a new one instead of
// failing the next statement. Runs on PostgreSQL only.
#include "appserver/database/Database.h"
#include "appserver/database/DatabaseLocation.h"
#include "appserver/database/PgConnection.h"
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

// A clone of the demo company whose first database has come and gone, so that
// the pool keeps its session.
class PgSessionPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kvtest::onPostgreSql())
            GTEST_SKIP() << "PostgreSQL only";
        location = kvtest::postgreSqlDemoClone();
        info = DatabaseLocation::connectionInfo(location);
        Database first(location);
        expected = suppliers(first);
    }

    QString location;
    QString info;
    int expected = 0;
};

TEST_F(PgSessionPoolTest, TheNextDatabaseTakesTheSessionTheLastGaveBack)
{
    EXPECT_EQ(PgSessionPool::kept(info), 1u);
    {
        Database second(location);
        EXPECT_EQ(PgSessionPool::kept(info), 0u);
        EXPECT_EQ(suppliers(second), expected);
    }
    EXPECT_EQ(PgSessionPool::kept(info), 1u);
}

TEST_F(PgSessionPoolTest, AKeptSessionTheServerEndedIsReplaced)
{
    ASSERT_EQ(PgSessionPool::kept(info), 1u);
    EXPECT_GE(kvtest::endOtherPostgreSqlSessions(location), 1);
    Database next(location);
    EXPECT_EQ(PgSessionPool::kept(info), 0u);
    EXPECT_EQ(suppliers(next), expected);
}

// A session prepares the reads it runs and keeps the latest of them: a kept
// session runs them again for the next server object, makes room for new ones,
// and prepares them afresh once the database server has ended the session.
TEST_F(PgSessionPoolTest, ReadsRunAgainBeyondTheKeptOnesAndAfterTheServerEndedTheSession)
{
    Database next(location);
    const auto suppliersAbove = [&next](int index) {
        return next.query(QStringLiteral("SELECT COUNT(*) FROM PURMA WHERE %1 < 100000").arg(index)).rows.at(0).at(0).toInt();
    };
    for (int index = 0; index < int(kv::server::PgConnection::keptReads) + 8; ++index)
        ASSERT_EQ(suppliersAbove(index), expected) << "read " << index;
    EXPECT_EQ(suppliersAbove(0), expected);
    EXPECT_EQ(suppliers(next), expected);
    EXPECT_GE(kvtest::endOtherPostgreSqlSessions(location), 1);
    // The call that meets the ended session fails; the next connects again and prepares anew.
    EXPECT_THROW(suppliers(next), kv::server::DatabaseError);
    EXPECT_EQ(suppliers(next), expected);
    EXPECT_EQ(suppliersAbove(1), expected);
}

} // namespace
