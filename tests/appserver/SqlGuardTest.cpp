// The guards every client statement runs under: dialect translation, one
// statement only, reading only, time limit and row cap. Refusals must name the
// reason and leave the database exactly as it was.
#include "DemoFixture.h"

#include "appserver/database/Database.h"
#include "appserver/database/SqlText.h"
#include "platform/automation/Dispatch.h"
#include "support/RowNames.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using kv::AutomationError;
using kv::Variant;
using kv::server::Database;
using kv::server::DatabaseError;
using kv::server::QueryLimits;
using kv::server::QueryResult;
using kv::server::SqlText;

namespace {

struct TranslationCase {
    const char* name;
    const char* input;
    const char* expected;
};

class SqlTranslation : public ::testing::TestWithParam<TranslationCase> {};

// translate drops the "$$" table prefix outside quotes. It also rewrites "top N" as a trailing
// "LIMIT N", upper-cases SELECT and removes a final ';'. For example, "select top 1 MF001,MF003
// from $$CMSMF CMSMF where MF001='RMB'" becomes "SELECT MF001,MF003 from CMSMF CMSMF where
// MF001='RMB' LIMIT 1". A word that merely starts with "top", such as "topic", is left alone.
TEST_P(SqlTranslation, GivesTheEngineItsDialect)
{
    EXPECT_EQ(SqlText::translate(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlTranslation, ::testing::Values(
    TranslationCase{"TablePrefix", "select MF001 from $$CMSMF CMSMF", "select MF001 from CMSMF CMSMF"},
    TranslationCase{"PrefixInsideQuotesKept", "select '$$X' from $$A", "select '$$X' from A"},
    TranslationCase{"TopBecomesLimit", "select top 1 MF001,MF003 from $$CMSMF CMSMF where MF001='RMB'",
                    "SELECT MF001,MF003 from CMSMF CMSMF where MF001='RMB' LIMIT 1"},
    TranslationCase{"TopAnyCaseTrailingSemicolon", "SELECT TOP 25 * FROM INVMB;", "SELECT * FROM INVMB LIMIT 25"},
    TranslationCase{"NoTopUnchanged", "select topic from T", "select topic from T"}),
    kvtest::RowName());

struct ClauseCase {
    const char* name;
    const char* fragment;
    const char* expected;
};

class ClientClause : public ::testing::TestWithParam<ClauseCase> {};

// andClause turns blank input into an empty string. Otherwise it removes a leading "where" or
// "and" in any case, trims the rest and wraps it as " AND (" + fragment + "\n)". The newline ends
// a trailing "--" comment, so the comment cannot hide the closing parenthesis. A word that only
// begins with "and", such as "android", is kept.
TEST_P(ClientClause, JoinsAFragmentSafely)
{
    EXPECT_EQ(SqlText::andClause(QString::fromUtf8(GetParam().fragment)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientClause, ::testing::Values(
    ClauseCase{"Empty", "   ", ""},
    ClauseCase{"LeadingWhere", "Where  (A.X='1') ", " AND ((A.X='1')\n)"},
    ClauseCase{"LeadingAnd", " and A.X='1' and A.Y='2'", " AND (A.X='1' and A.Y='2'\n)"},
    ClauseCase{"CommentCannotSwallowTheRest", "A.X='1' --", " AND (A.X='1' --\n)"},
    ClauseCase{"WordStartingWithAndKept", "android='1'", " AND (android='1'\n)"}),
    kvtest::RowName());

struct RefusalCase {
    const char* name;
    const char* sql;
    const char* message;
};

class RefusedStatement : public ::testing::TestWithParam<RefusalCase> {};

// Counts PURMA and DOCUS on a fresh copy before the run. The Database lives in its own scope so it
// is closed before the recount.
TEST_P(RefusedStatement, IsRefusedWithItsReasonAndChangesNothing)
{
    const QString file = kvtest::DemoFixture::freshCopy();
    const std::int64_t suppliers = kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA"));
    const std::int64_t conditions = kvtest::DemoFixture::rowCount(file, QStringLiteral("DOCUS"));
    {
        Database database(file);
        try {
            // query is the client path. Every case must throw a DatabaseError with exactly the
            // expected message.
            database.query(QString::fromUtf8(GetParam().sql));
            ADD_FAILURE() << "statement was accepted";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(GetParam().message));
        }
        // The connection stays usable after a refusal.
        EXPECT_EQ(database.query(QStringLiteral("SELECT COUNT(*) FROM PURMA")).rows.at(0).at(0).toInt64(), suppliers);
    }
    EXPECT_EQ(kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA")), suppliers);
    EXPECT_EQ(kvtest::DemoFixture::rowCount(file, QStringLiteral("DOCUS")), conditions);
}

// Shared with the reuse and unbindable-value tests below, which expect the same read-only refusal.
const char* writeRefused = "拒绝执行: 客户端语句只能读取资料";
const char* severalRefused = "拒绝执行: 只能执行一条语句";

INSTANTIATE_TEST_SUITE_P(Cases, RefusedStatement, ::testing::Values(
    RefusalCase{"Delete", "DELETE FROM PURMA", writeRefused},
    RefusalCase{"Update", "update PURMA set MA002='x'", writeRefused},
    RefusalCase{"Insert", "INSERT INTO DOCUS (NCONDITION) VALUES ('x')", writeRefused},
    RefusalCase{"Drop", "DROP TABLE PURMA", writeRefused},
    RefusalCase{"CreateTemp", "CREATE TEMP TABLE T AS SELECT 1", writeRefused},
    RefusalCase{"Pragma", "PRAGMA writable_schema=1", writeRefused},
    RefusalCase{"Attach", "ATTACH DATABASE '/tmp/other.sqlite' AS other", writeRefused},
    RefusalCase{"Transaction", "BEGIN", writeRefused},
    RefusalCase{"ReadThenDelete", "SELECT 1; DELETE FROM PURMA", severalRefused},
    RefusalCase{"ReadThenRead", "SELECT 1; SELECT 2", severalRefused},
    RefusalCase{"WriteInsideCte", "WITH x AS (SELECT 1) DELETE FROM PURMA", writeRefused},
    RefusalCase{"Empty", "  ;  ", "拒绝执行: 语句是空的"},
    RefusalCase{"Syntax", "SELEC 1", "SQL 错误: near \"SELEC\": syntax error"},
    RefusalCase{"UnknownTable", "SELECT * FROM NOSUCH", "SQL 错误: no such table: NOSUCH"}),
    kvtest::RowName());

// A statement is prepared once and kept for the next run of the same text. The
// guard judged it under the rules of its first run: a run under other rules is
// judged anew and meets the verdict a fresh connection gives, and nothing of
// the earlier run (its bound values, its rows) carries over.
struct ReuseCase {
    const char* name;
    // Runs first to leave a prepared statement behind. It may throw; the test ignores that
    // refusal.
    std::function<void(Database&)> earlierRun;
    std::function<QueryResult(Database&)> run;
    const char* expected;   // the refusal, or the first cell (NULL: "NULL")
    bool sqliteOnly = false;   // PostgreSQL refuses a statement with a parameter left unbound
};

// gtest prints a parameter with this overload. The struct holds std::function members, so the
// overload shows only its name.
void PrintTo(const ReuseCase& row, std::ostream* out)
{
    *out << row.name;
}

// Limits whose only setting is the list of readable tables; every other limit keeps its default.
QueryLimits readingOnly(const QStringList& tables)
{
    QueryLimits limits;
    limits.readableTables = tables;
    return limits;
}

const QString suppliersStatement = QStringLiteral("SELECT MA001 FROM PURMA ORDER BY MA001");
const QString termsStatement = QStringLiteral("SELECT NA003 FROM CMSNA ORDER BY NA001");
// The text of a server-side write. The ServerWriteTextFromAClient case passes it to query to check
// that a client run of the same text is judged as a write.
const char* deleteCondition = "DELETE FROM DOCUS WHERE NCONDITION=?";

class ReusedStatement : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(ReusedStatement, IsJudgedByTheRulesOfItsOwnRun)
{
    if (GetParam().sqliteOnly && kvtest::onPostgreSql())
        GTEST_SKIP() << "PostgreSQL refuses a statement with a parameter left unbound";
    // DOCUS is counted on a fresh copy, because one earlier run executes a server DELETE against
    // it.
    const QString file = kvtest::DemoFixture::freshCopy();
    const std::int64_t conditions = kvtest::DemoFixture::rowCount(file, QStringLiteral("DOCUS"));
    QString outcome;
    {
        Database database(file);
        try {
            GetParam().earlierRun(database);
        } catch (const DatabaseError&) {
            // Some cases start with a refusal.
        }
        try {
            const QueryResult result = GetParam().run(database);
            // The outcome is reduced to one string for comparison: "(no rows)", "NULL" for a null
            // first cell, the first cell's text, or the refusal message.
            outcome = result.rows.empty() ? QStringLiteral("(no rows)")
                : result.rows[0][0].isNull() ? QStringLiteral("NULL")
                                              : result.rows[0][0].toString();
        } catch (const DatabaseError& error) {
            outcome = error.message();
        }
    }
    EXPECT_EQ(outcome, QString::fromUtf8(GetParam().expected));
    // DOCUS must be unchanged in every case, including the one whose earlier DELETE names a
    // condition that does not exist.
    EXPECT_EQ(kvtest::DemoFixture::rowCount(file, QStringLiteral("DOCUS")), conditions);
}

// NarrowerTables and EveryTableThenOwnOnly check that a statement prepared under wider rules is
// refused under narrower ones. RefusedThenAllowed checks that a refusal is not kept for the next
// run. ServerWriteTextFromAClient checks that a text first run as a server write is refused on the
// client path. The bound-value case relies on SQLite treating an unbound parameter as NULL.
INSTANTIATE_TEST_SUITE_P(Cases, ReusedStatement, ::testing::Values(
    ReuseCase{"NarrowerTables",
              [](Database& database) { database.query(suppliersStatement, {}, readingOnly({QStringLiteral("PURMA")})); },
              [](Database& database) { return database.query(suppliersStatement, {}, readingOnly({QStringLiteral("CMSMF")})); },
              "拒绝执行: 此请求不可读取资料表 PURMA"},
    ReuseCase{"EveryTableThenOwnOnly",
              [](Database& database) { database.query(termsStatement); },
              [](Database& database) { return database.query(termsStatement, {}, readingOnly({QStringLiteral("PURMA")})); },
              "拒绝执行: 此请求不可读取资料表 CMSNA"},
    ReuseCase{"RefusedThenAllowed",
              [](Database& database) { database.query(suppliersStatement, {}, readingOnly({QStringLiteral("CMSMF")})); },
              [](Database& database) { return database.query(suppliersStatement, {}, readingOnly({QStringLiteral("PURMA")})); },
              "S001"},
    ReuseCase{"ServerWriteTextFromAClient",
              [](Database& database) { database.execute(deleteCondition, {Variant("no such condition")}); },
              [](Database& database) { return database.query(QString::fromUtf8(deleteCondition), {Variant("")}); },
              writeRefused},
    ReuseCase{"BoundValueOfTheEarlierRunForgotten",
              [](Database& database) { database.query(QStringLiteral("SELECT ?"), {Variant("earlier")}); },
              [](Database& database) { return database.query(QStringLiteral("SELECT ?")); },
              "NULL", true},
    ReuseCase{"RunStartsAtTheFirstRow",
              [](Database& database) {
                  // Reading only two rows leaves the cursor's statement partway through. A later
                  // query of the same text must still start at S001.
                  std::vector<Variant> cells;
                  database.openCursor(suppliersStatement)->fetch(2, {}, cells);
              },
              [](Database& database) { return database.query(suppliersStatement); },
              "S001"}),
    kvtest::RowName());

// Two cursors of one text open at once each have a statement of their own.
TEST(ClientStatement, CursorsOfTheSameTextReadApart)
{
    // With N suppliers, the first cursor reads 1 row. The second, opened while the first is still
    // open, reads all N. The first then reads the remaining N-1. A count of 0 reads to the end,
    // and both cell lists end up holding the same N values.
    auto database = kvtest::DemoFixture::open();
    const std::int64_t suppliers = database->query(QStringLiteral("SELECT COUNT(*) FROM PURMA")).rows.at(0).at(0).toInt64();
    const auto first = database->openCursor(suppliersStatement);
    std::vector<Variant> firstCells;
    ASSERT_EQ(first->fetch(1, {}, firstCells), 1);
    const auto second = database->openCursor(suppliersStatement);
    std::vector<Variant> secondCells;
    EXPECT_EQ(second->fetch(0, {}, secondCells), suppliers);
    EXPECT_EQ(first->fetch(0, {}, firstCells), suppliers - 1);
    EXPECT_EQ(firstCells, secondCells);
}

TEST(ClientStatement, ReadsWithBoundParametersAndTrailingComment)
{
    auto database = kvtest::DemoFixture::open();
    // One statement combines the "$$" prefix, "top 1", a bound parameter and a trailing comment.
    // It must return one row, with the columns named as written.
    const auto result = database->query(QStringLiteral("select top 1 MF001, MF004 from $$CMSMF CMSMF where MF001=? -- note"),
                                        {Variant("JPY")});
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.columns, QStringList({QStringLiteral("MF001"), QStringLiteral("MF004")}));
    EXPECT_EQ(result.rows[0][0].toString(), QStringLiteral("JPY"));
    EXPECT_EQ(result.rows[0][1].toInt(), 0);
}

TEST(ClientStatement, StopsAtTheTimeLimit)
{
    auto database = kvtest::DemoFixture::open();
    QueryLimits limits;
    // The recursive CTE has no end condition, so only the 200 ms limit stops it. The message
    // states the limit in seconds: 200 ms appears as 0.2.
    limits.timeLimitMilliseconds = 200;
    try {
        database->query(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n) "
                                       "SELECT COUNT(*) FROM n"), {}, limits);
        ADD_FAILURE() << "an endless statement finished";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("查询超时: 超过 0.2 秒"));
    }
}

TEST(ClientStatement, StopsAtTheRowCap)
{
    auto database = kvtest::DemoFixture::open();
    QueryLimits limits;
    // The row cap does not raise an error. The result is cut to 5 rows and flagged as truncated.
    limits.rowCap = 5;
    const auto result = database->query(QStringLiteral("SELECT MB001 FROM INVMB"), {}, limits);
    EXPECT_EQ(result.rows.size(), 5u);
    EXPECT_TRUE(result.truncated);
}

TEST(ServerStatement, WritesWithBoundParametersOnly)
{
    const QString file = kvtest::DemoFixture::freshCopy();
    Database database(file);
    // The text contains a quote, a ';' and "--". Bound as a parameter, it must be stored verbatim,
    // and PURMA must still have rows afterwards.
    const QString hostile = QStringLiteral("x'); DROP TABLE PURMA; --");
    EXPECT_EQ(database.execute("INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME) VALUES (?, ?, ?)",
                               {hostile, Variant("DS"), Variant("VENQ31")}), 1);
    const auto stored = database.query(QStringLiteral("SELECT NCONDITION FROM DOCUS WHERE CREATOR='DS'"));
    ASSERT_EQ(stored.rows.size(), 1u);
    EXPECT_EQ(stored.rows[0][0].toString(), hostile);
    EXPECT_GT(kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA")), 0);
}

TEST(ClientStatement, StopsAtTheByteCapWithAClearMessage)
{
    auto database = kvtest::DemoFixture::open();
    QueryLimits limits;
    // A cap of 1024 * 1024 bytes appears as "1 MB" in the message. The 200000-row result must
    // exceed it and throw instead of returning.
    limits.byteCap = 1024 * 1024;
    try {
        database->query(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 200000) "
                                       "SELECT i FROM n"), {}, limits);
        ADD_FAILURE() << "a result beyond the byte cap was read";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("查询结果过大: 超过 1 MB, 请缩小查询条件"));
    }
}

TEST(ClientStatement, NamesItsColumnsAsTheStatementWritesThem)
{
    auto database = kvtest::DemoFixture::open();
    // An alias gives the column its written name. SELECT * gives the names as the table declares
    // them, with mixed case such as "ActivePage" kept.
    const auto written = database->query(QStringLiteral("SELECT MF001, COUNT(*) AS Total FROM CMSMF GROUP BY MF001"));
    EXPECT_EQ(written.columns, QStringList({QStringLiteral("MF001"), QStringLiteral("Total")}));
    const auto declared = database->query(QStringLiteral("SELECT * FROM DOCUS"));
    EXPECT_TRUE(declared.columns.contains(QStringLiteral("ActivePage"))) << declared.columns.join(',').toStdString();
}

TEST(ServerStatement, ReadsInsideAWriteTransactionSeeItsWritesAndKeepThem)
{
    const QString file = kvtest::DemoFixture::freshCopy();
    Database database(file);
    // Inside the transaction, a read sees the first insert (count 1). A refused client statement
    // in the middle does not end the transaction, and after commit both inserts remain (count 2).
    database.transaction([&] {
        database.execute("INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME) VALUES (?, ?, ?)",
                         {Variant("A"), Variant("DS"), Variant("VENQ31")});
        EXPECT_EQ(database.query(QStringLiteral("SELECT COUNT(*) FROM DOCUS WHERE CREATOR='DS'")).rows[0][0].toInt(), 1);
        // A refused client statement in the middle leaves the transaction usable.
        EXPECT_THROW(database.query(QStringLiteral("SELECT * FROM NOSUCH")), DatabaseError);
        database.execute("INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME) VALUES (?, ?, ?)",
                         {Variant("B"), Variant("DS"), Variant("VENQ31")});
    });
    EXPECT_EQ(database.query(QStringLiteral("SELECT COUNT(*) FROM DOCUS WHERE CREATOR='DS'")).rows[0][0].toInt(), 2);
}

TEST(ServerStatement, ARefusedWriteRollsTheTransactionBack)
{
    const QString file = kvtest::DemoFixture::freshCopy();
    Database database(file);
    const std::int64_t before = kvtest::DemoFixture::rowCount(file, QStringLiteral("CMSMF"));
    // The second insert repeats MF001 "ZZZ", and the test expects it to throw DatabaseError. The
    // count afterwards shows that the first insert was rolled back too.
    EXPECT_THROW(database.transaction([&] {
        database.execute("INSERT INTO CMSMF (MF001, MF002) VALUES (?, ?)", {Variant("ZZZ"), Variant("new")});
        database.execute("INSERT INTO CMSMF (MF001, MF002) VALUES (?, ?)", {Variant("ZZZ"), Variant("again")});
    }), DatabaseError);
    EXPECT_EQ(kvtest::DemoFixture::rowCount(file, QStringLiteral("CMSMF")), before);
}

// A value no engine can bind (an array, an object) refuses the statement it was
// meant for. Whatever the statement, the connection is left as before: no
// statement open, write access off, nothing written, the next write accepted.
struct UnbindableCase {
    // Each case gives the name, the value that cannot be bound, and the conversion message
    // expected from the AutomationError.
    const char* name;
    Variant value;
    const char* message;
};

// gtest prints a parameter with this overload, showing only the case's name.
void PrintTo(const UnbindableCase& row, std::ostream* out)
{
    *out << row.name;
}

const char* insertCondition = "INSERT INTO DOCUS (NCONDITION, CREATOR, PROGRAMME) VALUES (?, ?, ?)";

// SetUp works on a fresh copy and records the DOCUS and PURMA counts before opening the Database,
// so expectConnectionAsBefore can compare them.
class UnbindableValue : public ::testing::TestWithParam<UnbindableCase> {
protected:
    void SetUp() override
    {
        file_ = kvtest::DemoFixture::freshCopy();
        conditions_ = kvtest::DemoFixture::rowCount(file_, QStringLiteral("DOCUS"));
        suppliers_ = kvtest::DemoFixture::rowCount(file_, QStringLiteral("PURMA"));
        // A nonzero supplier count keeps the later PURMA check meaningful, since a DELETE that ran
        // would bring it to zero.
        ASSERT_GT(suppliers_, 0);
        database_ = std::make_unique<Database>(file_);
    }

    // The failure must surface as an AutomationError carrying the Variant conversion message, not
    // as a DatabaseError. Returning without a throw is recorded as a failure.
    void expectRefused(const std::function<void()>& statement)
    {
        try {
            statement();
            ADD_FAILURE() << "a statement with an unbindable value was run";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(GetParam().message));
        }
    }

    void expectConnectionAsBefore()
    {
        // Every client statement shuts write access itself, so the state left
        // between statements shows only on a statement prepared on the bare connection.
        sqlite3* connection = database_->handle();
        // Statements kept prepared for reuse are reset; none may be left running.
        for (sqlite3_stmt* statement = sqlite3_next_stmt(connection, nullptr); statement;
             statement = sqlite3_next_stmt(connection, statement))
            EXPECT_FALSE(sqlite3_stmt_busy(statement)) << "a statement was left open: " << sqlite3_sql(statement);
        // A DELETE on the bare handle must get SQLITE_AUTH, showing that the authorizer still
        // denies writes once the refused statement is over. SQLITE_OK here would also empty PURMA
        // and fail the count check below.
        EXPECT_EQ(sqlite3_exec(connection, "DELETE FROM PURMA", nullptr, nullptr, nullptr), SQLITE_AUTH)
            << "write access was left on";
        try {
            database_->query(QStringLiteral("DELETE FROM PURMA"));
            ADD_FAILURE() << "the next client statement wrote";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(writeRefused));
        }
        // The counts are checked before the final insert, because that insert adds a DOCUS row.
        EXPECT_EQ(kvtest::DemoFixture::rowCount(file_, QStringLiteral("DOCUS")), conditions_);
        EXPECT_EQ(kvtest::DemoFixture::rowCount(file_, QStringLiteral("PURMA")), suppliers_);
        // A plain server write must still succeed and change one row, showing that the refusal did
        // not leave writes shut for the server either.
        EXPECT_EQ(database_->execute(insertCondition, {Variant("B"), Variant("DS"), Variant("VENQ31")}), 1);
    }

    // Two plain texts followed by the case's value in the third place.
    std::vector<Variant> parameters() const { return {Variant("A"), Variant("DS"), GetParam().value}; }

    QString file_;
    std::int64_t conditions_ = 0;
    std::int64_t suppliers_ = 0;
    std::unique_ptr<Database> database_;
};

TEST_P(UnbindableValue, RefusesTheNamedWrite)
{
    expectRefused([&] { database_->execute(insertCondition, parameters()); });
    expectConnectionAsBefore();
}

TEST_P(UnbindableValue, RefusesThePreparedWrite)
{
    {
        // The prepared write sits in its own scope, so it is destroyed before the connection is
        // inspected.
        const auto statement = database_->prepareWrite(QString::fromUtf8(insertCondition));
        expectRefused([&] { statement->run(parameters()); });
    }
    expectConnectionAsBefore();
}

TEST_P(UnbindableValue, RollsBackTheTransactionItEnds)
{
    // The first insert ("C") binds; the second fails. The refusal must pass out of transaction
    // unchanged, and the DOCUS count check shows that "C" was rolled back.
    expectRefused([&] {
        database_->transaction([&] {
            database_->execute(insertCondition, {Variant("C"), Variant("DS"), Variant("VENQ31")});
            database_->execute(insertCondition, parameters());
        });
    });
    expectConnectionAsBefore();
}

TEST_P(UnbindableValue, RefusesTheClientStatement)
{
    expectRefused([&] {
        // The same values bound to a client SELECT must be refused the same way, and must leave
        // the connection as the write cases do.
        database_->query(QStringLiteral("SELECT NCONDITION FROM DOCUS WHERE NCONDITION=? AND CREATOR=? AND PROGRAMME=?"),
                         parameters());
    });
    expectConnectionAsBefore();
}

// The messages are Variant conversion errors naming the source type: Array for both the one- and
// two-dimensional arrays, and Dispatch for the object.
INSTANTIATE_TEST_SUITE_P(Cases, UnbindableValue, ::testing::Values(
    UnbindableCase{"Array", Variant::arrayOf({Variant("VENQ31"), Variant("VENQ32")}),
                   "Could not convert variant of type (Array) into type (String)"},
    UnbindableCase{"TwoDimensionalArray", Variant::createArray2D(0, 1, 0, 1),
                   "Could not convert variant of type (Array) into type (String)"},
    UnbindableCase{"Object", Variant(std::make_shared<kv::DispatchObject>(QStringLiteral("Test.Object"))),
                   "Could not convert variant of type (Dispatch) into type (String)"}),
    kvtest::RowName());

} // namespace
