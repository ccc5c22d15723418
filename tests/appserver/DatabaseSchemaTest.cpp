// Every server object opens its own connection to the company file. Opening
// completes the schema where the file lacks a table, and leaves the tables the
// file holds, with their rows, as they are.
#include "DemoFixture.h"

#include "appserver/database/Database.h"
#include "appserver/database/Schema.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using kv::server::Database;
using kv::server::Schema;
using kvtest::DemoFixture;

// Drops the table through sqlite3 directly, so the file lacks it before Database opens it. The
// connection is closed before the statement's result is asserted.
void dropTable(const QString& file, const char* table)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &connection, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray statement = QByteArray("DROP TABLE ") + table;
    const int code = sqlite3_exec(connection, statement.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(connection);
    ASSERT_EQ(code, SQLITE_OK);
}

TEST(DatabaseSchema, OpeningCreatesOnlyTheTablesTheFileLacks)
{
    // Skipped on PostgreSQL, because the test drops a table from a SQLite file.
    if (kvtest::onPostgreSql())
        GTEST_SKIP() << "the tables of a PostgreSQL company are checked by its own connection";
    const QString file = DemoFixture::freshCopy();
    // The supplier count taken before opening proves that opening keeps existing tables with their
    // rows.
    const std::int64_t suppliers = DemoFixture::rowCount(file, QStringLiteral("PURMA"));
    ASSERT_GT(suppliers, 0);
    ASSERT_NO_FATAL_FAILURE(dropTable(file, "DOCUS"));

    // Opening must recreate DOCUS, empty, while PURMA keeps every row.
    Database database(file);
    EXPECT_EQ(database.query(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).rows.at(0).at(0).toInt(), 0);
    EXPECT_EQ(DemoFixture::rowCount(file, QStringLiteral("PURMA")), suppliers);
}

TEST(DatabaseSchema, ANewFileGetsEveryTable)
{
    if (kvtest::onPostgreSql())
        GTEST_SKIP() << "a PostgreSQL company is never a new file";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("new.sqlite"));
    Database database(file);
    // Every table in Schema::tables() must exist, with zero rows, in a file that did not exist
    // before.
    for (const kv::server::TableDef& table : Schema::tables()) {
        SCOPED_TRACE(table.name);
        const auto counted = database.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table.name)));
        EXPECT_EQ(counted.rows.at(0).at(0).toInt(), 0);
    }
}

} // namespace
