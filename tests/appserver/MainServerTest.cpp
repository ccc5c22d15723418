// The main server object as the screen's data modules call it: login, server
// settings, the supplier head and its styling rows, saved conditions, changes.
#include "DemoFixture.h"

#include "appserver/demo/DemoData.h"
#include "appserver/objects/MainServer.h"
#include "platform/automation/ProviderProtocol.h"

#include <QDate>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using kv::Variant;
using kv::server::DemoIdentity;
using kv::server::MainServer;

namespace {

// Builds the six-element array that Connect takes: the program id VENQ31, user, company, database
// name and two text flags "True" and "False". The database name defaults to the demo's, so tests
// only pass one to check an empty or a wrong name.
Variant login(const char* user, const char* company, const char* databaseName = DemoIdentity::databaseName)
{
    return Variant::arrayOf({"VENQ31", user, company, databaseName, "True", "False"});
}

// Sends one named call through MainServer::invoke, the same dispatch the data modules use. The
// argument list defaults to empty for calls such as SvrData and GetRecCount.
Variant call(MainServer& server, const char* method, std::vector<Variant> arguments = {})
{
    return server.invoke(QLatin1String(method), arguments);
}

// Asks a provider for one packet. A packet size of -1 returns every row, as the 41-row reads below
// show. Cursor 0 opens a new read, and the cursor returned in packet[0] continues it. param
// carries the optional array of where text, order text and switches.
Variant fetch(MainServer& server, const char* provider, int packetSize, std::int64_t cursor, const Variant& param = Variant())
{
    return call(server, kv::provider::FetchMethod, {Variant(provider), Variant(packetSize), Variant(cursor), param});
}

// Takes the row count from the upper bound of the first dimension of slot 2, so a highBound of 9
// gives 10 rows. A packet whose slot 2 is not an array counts as zero rows.
int rowCount(const Variant& packet) { return packet[2].isArray() ? packet[2].highBound(1) + 1 : 0; }

// Each test gets a fresh copy of the demo file, so changes made by one test never reach another.
// file is declared before server, so it is initialised first, which the server's constructor needs
// because it opens that file.
class MainServerTest : public ::testing::Test {
protected:
    // Connect answers 0 on success. Asserting it here stops the test before any data call if the
    // login failed.
    void SetUp() override { ASSERT_EQ(call(server, "Connect", {login(DemoIdentity::user, DemoIdentity::company)}).toInt(), 0); }

    QString file = kvtest::DemoFixture::freshCopy();
    MainServer server{kvtest::DemoFixture::open(file)};
};

// Connect answers 0 for success, 1 for an unknown user and 2 for an unknown company or a wrong
// database name. An empty database name still logs in, and a user name full of quotes is just an
// unknown name (1), not a login.
TEST(MainServerLogin, AcceptsKnownUsersAndCompaniesOnly)
{
    const struct {
        const char* name;
        Variant login;
        int expected;
    } cases[] = {
        {"Known", login(DemoIdentity::user, DemoIdentity::company), 0},
        {"KnownWithoutDatabaseName", login(DemoIdentity::restrictedUser, DemoIdentity::company, ""), 0},
        {"UnknownUser", login("NOBODY", DemoIdentity::company), 1},
        {"UnknownCompany", login(DemoIdentity::user, "XX99"), 2},
        {"WrongDatabase", login(DemoIdentity::user, DemoIdentity::company, "OTHERDB"), 2},
        {"QuoteInUser", login("DS' OR '1'='1", DemoIdentity::company), 1},
    };
    // A new server for each case, so one case's login state never carries into the next.
    for (const auto& entry : cases) {
        MainServer server(kvtest::DemoFixture::open());
        EXPECT_EQ(call(server, "Connect", {entry.login}).toInt(), entry.expected) << entry.name;
    }
}

// Every data call on a server whose only login was refused throws an AutomationError with this one
// refusal text. The provider fetches, the count, the saved-condition calls and the base rights all
// behave alike.
TEST(MainServerLogin, DataCallsAreRefusedBeforeASuccessfulConnect)
{
    const QString refused = QStringLiteral("拒绝执行: 尚未登录, 请先连接 (Connect)");
    const struct {
        const char* name;
        const char* method;
        std::vector<Variant> arguments;
    } calls[] = {
        {"SavedConditions", "LoadTable", {Variant::arrayOf({"DS", "VENQ31"})}},
        {"Head", kv::provider::FetchMethod, {Variant("pvdMain"), Variant(-1), Variant(0), Variant()}},
        {"Colours", kv::provider::FetchMethod, {Variant("pvdColor"), Variant(-1), Variant(0), Variant()}},
        {"SavedConditionRows", kv::provider::FetchMethod, {Variant("pvdConSave"), Variant(-1), Variant(0), Variant()}},
        {"HeadCount", kv::provider::RecordCountMethod, {Variant("pvdMain"), Variant()}},
        {"RecordCount", "GetRecCount", {}},
        {"SaveCondition", "InsertConTable", {Variant::arrayOf({"x", "DS", "20250101", "VENQ31", "", 0, false})}},
        {"DeleteCondition", "DeleteConTable", {Variant::arrayOf({"x", "DS", "VENQ31"})}},
        {"RenameCondition", "ChangeConName", {Variant::arrayOf({"x", "DS", "VENQ31"}), Variant::arrayOf({"y", "DS", "VENQ31"})}},
        {"BaseRights", "GetBaseLimitedRecs", {Variant("H11_"), Variant(""), Variant(5)}},
    };
    // Each call gets its own server that has only seen the refused Connect (answer 1), so a
    // refusal cannot come from an earlier call.
    for (const auto& entry : calls) {
        MainServer server(kvtest::DemoFixture::open());
        EXPECT_EQ(call(server, "Connect", {login("NOBODY", DemoIdentity::company)}).toInt(), 1);
        try {
            call(server, entry.method, entry.arguments);
            ADD_FAILURE() << entry.name << " answered without a login";
        } catch (const kv::AutomationError& error) {
            EXPECT_EQ(error.message(), refused) << entry.name;
        }
    }
    MainServer server(kvtest::DemoFixture::open());
    // SvrData before any login answers an empty text instead of throwing, unlike the data calls
    // above.
    EXPECT_EQ(call(server, "SvrData").toString(), QString());
    EXPECT_EQ(call(server, "Connect", {login(DemoIdentity::user, DemoIdentity::company)}).toInt(), 0);
    // After a good Connect the same fetch that was refused now returns rows.
    EXPECT_GT(rowCount(fetch(server, "pvdMain", -1, 0)), 0);
    // A later refused login ends the earlier one.
    EXPECT_EQ(call(server, "Connect", {login(DemoIdentity::user, "XX99")}).toInt(), 2);
    // The throw shows that the refused Connect (answer 2) also dropped the earlier successful
    // login.
    EXPECT_THROW(fetch(server, "pvdMain", -1, 0), kv::AutomationError);
}

// Where and order texts are checked before they run. A where that reads a table outside the
// provider's own tables, reads a system table or calls a refused function throws. So does an order
// term that is not a result field. Each message names the refused part.
TEST_F(MainServerTest, HeadTextsReadOnlyTheHeadsTables)
{
    const struct {
        const char* name;
        const char* provider;
        Variant param;
        const char* message;
    } refusals[] = {
        {"UsersInWhere", "pvdMain", Variant::arrayOf({"MA001 IN (SELECT USER_ID FROM USERS)", ""}),
         "拒绝执行: 此请求不可读取资料表 USERS"},
        {"SchemaInWhere", "pvdMain", Variant::arrayOf({"MA001 IN (SELECT name FROM sqlite_master)", ""}),
         "拒绝执行: 不可读取系统表 sqlite_master"},
        {"SubSelectInOrder", "pvdMain", Variant::arrayOf({"", "(SELECT POWER_DATA FROM USERS WHERE USER_ID='DS')"}),
         "拒绝执行: 排序只能使用结果中的字段, 不接受 (SELECT POWER_DATA FROM USERS WHERE USER_ID='DS')"},
        {"ColourWhere", "pvdColor", Variant::arrayOf({"MA001 IN (SELECT TA004 FROM ACPTA)", ""}),
         "拒绝执行: 此请求不可读取资料表 ACPTA"},
        {"AddressLeak", "pvdMain", Variant::arrayOf({"fts3_tokenizer('simple') IS NOT NULL", ""}),
         "拒绝执行: 不可使用函数 fts3_tokenizer"},
    };
    for (const auto& refusal : refusals) {
        try {
            // Cursor 0 and size -1, so the check happens on opening the read, before any row is
            // sent.
            fetch(server, refusal.provider, -1, 0, refusal.param);
            ADD_FAILURE() << refusal.name;
        } catch (const kv::AutomationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(refusal.message)) << refusal.name;
        }
    }
    // The head's own columns and tables stay usable.
    const Variant sorted = fetch(server, "pvdMain", -1, 0,
                                 Variant::arrayOf({"MA055 IN (SELECT NA001 FROM CMSNA WHERE NA004 > 0)", "purma.MA002 DESC, MA001"}));
    // The where uses a sub-select on CMSNA and the order uses a table-qualified, descending
    // column. Both pass, so the checks refuse only what lies outside the head's own tables and
    // fields.
    EXPECT_GT(rowCount(sorted), 0);
}

// SvrData answers key=value lines joined by CRLF. The keys are compared as a list, so both their
// number (13) and their order count.
TEST_F(MainServerTest, ServerDataHasEverySettingTheModuleReads)
{
    // Splitting on "\r\n" assumes no trailing separator. One at the end would add an empty key and
    // fail the comparison.
    const QStringList lines = call(server, "SvrData").toString().split(QStringLiteral("\r\n"));
    QStringList keys;
    for (const QString& line : lines)
        keys << line.section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(keys, QStringList({"USER_GROUP", "EX_POWER", "GROUP_LIST", "POWER_DATA", "MAX_RECORD", "BaseLimited",
                                 "M11_TABLE", "M11_KEY", "M11_SELECT", "D11_SELECT", "D11_KEY", "D11_TABLE", "H11_KEY"}));
    // The demo settings: group G01, a limit of 40 records, and PURMA keyed by MA001 as the main
    // table.
    EXPECT_TRUE(lines.contains(QStringLiteral("USER_GROUP=G01")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MAX_RECORD=40")));
    EXPECT_TRUE(lines.contains(QStringLiteral("M11_TABLE=PURMA")));
    EXPECT_TRUE(lines.contains(QStringLiteral("M11_KEY=MA001")));
}

// Whatis answers TODAY as yyyyMMdd and SQLTYPE as "0". Any other name gives an empty text rather
// than an error.
TEST_F(MainServerTest, WhatisAnswersTodayAndTheSqlType)
{
    EXPECT_EQ(call(server, "Whatis", {Variant("TODAY")}).toString(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(call(server, "Whatis", {Variant("SQLTYPE")}).toString(), QStringLiteral("0"));
    EXPECT_EQ(call(server, "Whatis", {Variant("SOMETHING")}).toString(), QString());
}

// A packet holds four slots. Slot 0 is the cursor, nonzero while rows remain and 0 once the read
// is done. Slot 1 is the field table, one row per field with the name in column 0 and the label in
// column 3. Slot 2 holds the rows and slot 3 the total. With 41 suppliers, reads of 10 then 100
// send 10 and then 31.
TEST_F(MainServerTest, HeadComesInPacketsWithItsLabelsAndTermName)
{
    const Variant first = fetch(server, "pvdMain", 10, 0);
    EXPECT_EQ(rowCount(first), 10);
    ASSERT_NE(first[0].toInt64(), 0);
    EXPECT_EQ(first[1].at(0, 0).toString(), QStringLiteral("MA001"));
    EXPECT_EQ(first[1].at(0, 3).toString(), QStringLiteral("委外供应商"));
    // Field 12 is NA003 from a joined table. Row 0's column 12 therefore shows the supplier's term
    // name rather than a code.
    EXPECT_EQ(first[1].at(12, 0).toString(), QStringLiteral("NA003"));
    EXPECT_EQ(first[2].at(0, 0).toString(), QStringLiteral("S001"));
    EXPECT_EQ(first[2].at(0, 12).toString(), QStringLiteral("月结30天"));
    // GetRecCount reports all 41 matching records even though only 10 have been sent so far.
    EXPECT_EQ(call(server, "GetRecCount").toInt64(), 41);
    const Variant rest = fetch(server, "pvdMain", 100, first[0].toInt64());
    EXPECT_EQ(rest[0].toInt64(), 0);
    EXPECT_EQ(rowCount(rest), 31);
    EXPECT_EQ(rest[3].toInt64(), 41);
}

TEST_F(MainServerTest, DataRequestFiltersOrdersAndTopRowLimits)
{
    // The where may start with the word Where and use a table-qualified column. Column 4 of each
    // row holds MA021.
    const Variant filtered = fetch(server, "pvdMain", -1, 0,
                                   Variant::arrayOf({"Where PURMA.MA021='USD'", "MA001 desc"}));
    ASSERT_GT(rowCount(filtered), 1);
    for (int row = 0; row < rowCount(filtered); ++row)
        EXPECT_EQ(filtered[2].at(row, 4).toString(), QStringLiteral("USD"));
    // "MA001 desc" puts the larger key first. GetRecCount then follows the filtered read, not the
    // full table.
    EXPECT_GT(filtered[2].at(0, 0).toString(), filtered[2].at(1, 0).toString());
    EXPECT_EQ(call(server, "GetRecCount").toInt64(), rowCount(filtered));

    // SetTopRow(3) caps each read at 3 rows, and SetTopRow(0) lifts the cap back to all 41. The
    // where "All" selects every record.
    call(server, "SetTopRow", {Variant(3)});
    EXPECT_EQ(rowCount(fetch(server, "pvdMain", -1, 0, Variant::arrayOf({"All", ""}))), 3);
    call(server, "SetTopRow", {Variant(0)});
    EXPECT_EQ(rowCount(fetch(server, "pvdMain", -1, 0, Variant::arrayOf({"All", ""}))), 41);

    try {
        // This filter closes the bracket and appends a second statement, which throws the
        // one-statement refusal. The table count of 41 afterwards shows nothing was deleted.
        fetch(server, "pvdMain", -1, 0, Variant::arrayOf({"1=1); DELETE FROM PURMA; --", ""}));
        ADD_FAILURE() << "injected filter was accepted";
    } catch (const kv::AutomationError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("拒绝执行: 只能执行一条语句"));
    }
    EXPECT_EQ(kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA")), 41);
}

// pvdColor returns a supplier key and a style text per row. Where a supplier meets several
// conditions, it takes the first that matches. Worked through: S003 shows grade C and goes blank
// with 1 switched off, so condition 1 is grade C. S006 shows grade C, then the next match once 1
// is off. S002 goes blank only with 3 off, and S040 only with 2 off.
TEST_F(MainServerTest, ColourRowsCarryTheStylingOfTheFirstMatchingCondition)
{
    const QString gradeC = QStringLiteral("bkcolor=10092543;colorx=8388608;msg=C级供应商");
    const QString notTraded = QStringLiteral("bkcolor=14277081;colorx=8421504;msg=半年以上无交易");
    const QString redOnRed = QStringLiteral("bkcolor=255;colorx=255;msg=不允许分批交货");
    const struct {
        const char* name;
        Variant param;
        // S001 meets no condition, so its expected style is always empty.
        QStringList styles;   // of S002, S003, S006 (grade C, partial deliveries refused), S040, S001
    } cases[] = {
        {"EveryConditionOn", Variant(), {redOnRed, gradeC, gradeC, notTraded, ""}},
        {"GradeCSwitchedOff", Variant::arrayOf({"", "", "gdHead:1"}), {redOnRed, "", redOnRed, notTraded, ""}},
        {"TwoSwitchedOff", Variant::arrayOf({"", "", "gdHead:3,1"}), {"", "", "", notTraded, ""}},
        {"AllSwitchedOff", Variant::arrayOf({"All", "", "gdHead:1,2,3"}), {"", "", "", "", ""}},
        {"UnknownNamesAndNumbersChangeNothing", Variant::arrayOf({"", "", "gdBody:1;gdHead:9;gdHead:x;gdHead"}),
         {redOnRed, gradeC, gradeC, notTraded, ""}},
    };
    for (const auto& colourCase : cases) {
        const Variant packet = fetch(server, "pvdColor", -1, 0, colourCase.param);
        // The second field, which carries the style text, is named gdHead after the grid it
        // styles.
        ASSERT_EQ(packet[1].at(1, 0).toString(), QStringLiteral("gdHead"));
        QHash<QString, QString> styles;
        for (int row = 0; row < rowCount(packet); ++row)
            styles.insert(packet[2].at(row, 0).toString(), packet[2].at(row, 1).toString());
        QStringList shown;
        for (const char* supplier : {"S002", "S003", "S006", "S040", "S001"})
            shown << styles.value(QLatin1String(supplier));
        EXPECT_EQ(shown, colourCase.styles) << colourCase.name;
    }
}

// The InsertConTable array holds name, user, date, program, where text, a number and an overwrite
// flag. An empty answer means success. A name already used by the same user and program is refused
// unless the flag is true, which replaces the old row: its number 2 becomes 1. The same name under
// PURQ01 is kept apart.
TEST_F(MainServerTest, SavedConditionsAreKeptPerUserAndProgram)
{
    EXPECT_EQ(call(server, "InsertConTable", {Variant::arrayOf({"本月进货", "DS", "20250301", "VENQ31", "MA001='S001'", 2, false})})
                  .toString(), QString());
    EXPECT_EQ(call(server, "InsertConTable", {Variant::arrayOf({"其他程序", "DS", "20250301", "PURQ01", "x", 0, false})})
                  .toString(), QString());
    EXPECT_EQ(call(server, "InsertConTable", {Variant::arrayOf({"本月进货", "DS", "20250302", "VENQ31", "MA001='S002'", 1, false})})
                  .toString(), QStringLiteral("此方案名已存在!"));
    EXPECT_EQ(call(server, "InsertConTable", {Variant::arrayOf({"本月进货", "DS", "20250302", "VENQ31", "MA001='S002'", 1, true})})
                  .toString(), QString());
    // LoadTable picks the user and program whose saved conditions pvdConSave returns next, so only
    // the one VENQ31 row appears.
    call(server, "LoadTable", {Variant::arrayOf({"DS", "VENQ31"})});
    Variant packet = fetch(server, "pvdConSave", -1, 0);
    ASSERT_EQ(rowCount(packet), 1);
    EXPECT_EQ(packet[2].at(0, 0).toString(), QStringLiteral("本月进货"));
    EXPECT_EQ(packet[2].at(0, 4).toString(), QStringLiteral("MA001='S002'"));
    EXPECT_EQ(packet[2].at(0, 5).toInt(), 1);

    EXPECT_EQ(call(server, "ChangeConName", {Variant::arrayOf({"本月进货", "DS", "VENQ31"}),
                                             Variant::arrayOf({"上月进货", "DS", "VENQ31"})}).toString(), QString());
    // Renaming a condition that does not exist answers a message naming it instead of throwing.
    EXPECT_EQ(call(server, "ChangeConName", {Variant::arrayOf({"不存在", "DS", "VENQ31"}),
                                             Variant::arrayOf({"新名", "DS", "VENQ31"})}).toString(),
              QStringLiteral("方案 不存在 不存在"));
    EXPECT_EQ(call(server, "DeleteConTable", {Variant::arrayOf({"上月进货", "DS", "VENQ31"})}).toString(), QString());
    // The renamed condition was the only one, so deleting it leaves none.
    EXPECT_EQ(rowCount(fetch(server, "pvdConSave", -1, 0)), 0);
}

// A name with a quote, semicolon, backslash, comment mark or line break gets one shared refusal. A
// blank name and a name over 40 characters get their own messages. Each call sets the overwrite
// flag, so the duplicate-name check cannot answer first.
TEST_F(MainServerTest, HostileConditionNamesAreRefusedAndChangeNothing)
{
    const QString refused = QStringLiteral("方案名不可包含引号、分号、反斜线或注释符号");
    const struct {
        const char* name;
        QString conditionName;
        QString message;
    } cases[] = {
        {"QuoteAndStatement", QStringLiteral("x'); DROP TABLE DOCUS; --"), refused},
        {"Comment", QStringLiteral("a /* b"), refused},
        {"Backslash", QStringLiteral("a\\b"), refused},
        {"LineBreak", QStringLiteral("a\nb"), refused},
        {"Blank", QStringLiteral("   "), QStringLiteral("方案名不可空白!")},
        {"TooLong", QString(41, QChar(0x4e00)), QStringLiteral("方案名过长: 最多 40 个字")},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(call(server, "InsertConTable", {Variant::arrayOf({entry.conditionName, "DS", "20250301", "VENQ31", "x", 0, true})})
                      .toString(), entry.message) << entry.name;
    }
    EXPECT_EQ(call(server, "InsertConTable", {Variant::arrayOf({"合法", "DS", "20250301", "VENQ31", "x", 0, false})}).toString(),
              QString());
    // A new name is checked like an inserted one, so a rename is refused the same way.
    EXPECT_EQ(call(server, "ChangeConName", {Variant::arrayOf({"合法", "DS", "VENQ31"}),
                                             Variant::arrayOf({"y'; DELETE FROM DOCUS; --", "DS", "VENQ31"})}).toString(),
              refused);
    // DOCUS holds only the one legal row and PURMA still has 41, so no refused name reached the
    // database.
    EXPECT_EQ(kvtest::DemoFixture::rowCount(file, QStringLiteral("DOCUS")), 1);
    EXPECT_EQ(kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA")), 41);
}

TEST_F(MainServerTest, ChangesApplyPerRecordWithTheirErrors)
{
    const auto texts = [](std::initializer_list<Variant> values) { return Variant::arrayOf(values); };
    Variant delta = Variant::createArray2D(0, 3, 0, 3);
    const Variant fields = texts({"MA001", "MA002", "FLAG"});
    delta.at(0, 0) = "U"; delta.at(0, 1) = fields; delta.at(0, 2) = texts({"S001", "苏州精密", 1}); delta.at(0, 3) = texts({"S001", "苏州新名", 2});
    delta.at(1, 0) = "U"; delta.at(1, 1) = fields; delta.at(1, 2) = texts({"S002", "昆山精密", 7}); delta.at(1, 3) = texts({"S002", "别人改过", 8});
    delta.at(2, 0) = "I"; delta.at(2, 1) = fields; delta.at(2, 2) = texts({"", "", 0}); delta.at(2, 3) = texts({"S003", "重复", 1});
    delta.at(3, 0) = "I"; delta.at(3, 1) = texts({"MA001", "MA002", "NOSUCH"}); delta.at(3, 2) = texts({"", "", ""});
    delta.at(3, 3) = texts({"N001", "新厂商", "ignored"});
    // The last argument -1 sets no error limit, so all four records are tried.
    const Variant answer = call(server, kv::provider::ApplyMethod, {Variant("pvdMain"), delta, Variant(-1)});
    ASSERT_EQ(answer[0].toInt(), 2);
    EXPECT_EQ(answer[1].at(0, 0).toInt(), 1);
    EXPECT_EQ(answer[1].at(0, 1).toString(), QStringLiteral("记录 S002 已被他人修改或删除"));
    EXPECT_EQ(answer[1].at(1, 0).toInt(), 2);
    EXPECT_EQ(answer[1].at(1, 1).toString(), QStringLiteral("SQL 错误: UNIQUE constraint failed: PURMA.MA001"));
    // N001 sorts before S001, so row 0 is the new supplier and row 1 the renamed one.
    const Variant head = fetch(server, "pvdMain", -1, 0, Variant::arrayOf({"MA001 IN ('S001','N001')", ""}));
    ASSERT_EQ(rowCount(head), 2);
    EXPECT_EQ(head[2].at(0, 0).toString(), QStringLiteral("N001"));
    EXPECT_EQ(head[2].at(1, 1).toString(), QStringLiteral("苏州新名"));
}

// RecordCountMethod counts the records a filter matches without opening a cursor: 10 for MA045='N'
// and 41 with no filter.
TEST_F(MainServerTest, CountsRecordsAndForgetsClosedCursors)
{
    EXPECT_EQ(call(server, kv::provider::RecordCountMethod, {Variant("pvdMain"), Variant::arrayOf({"MA045='N'", ""})}).toInt64(), 10);
    EXPECT_EQ(call(server, kv::provider::RecordCountMethod, {Variant("pvdMain"), Variant()}).toInt64(), 41);
    const Variant first = fetch(server, "pvdMain", 5, 0);
    const std::int64_t cursor = first[0].toInt64();
    // After CloseMethod the server forgets the cursor. Fetching from it throws a message naming
    // both cursor and provider, while an unknown provider gets its own message.
    call(server, kv::provider::CloseMethod, {Variant("pvdMain"), Variant(cursor)});
    const struct {
        const char* name;
        const char* provider;
        std::int64_t cursor;
        QString message;
    } cases[] = {
        {"Closed", "pvdMain", cursor, QStringLiteral("Cursor %1 of provider pvdMain is not open").arg(cursor)},
        {"UnknownProvider", "pvdNothing", 0, QStringLiteral("Provider not found: pvdNothing")},
    };
    for (const auto& entry : cases) {
        try {
            fetch(server, entry.provider, 5, entry.cursor);
            ADD_FAILURE() << entry.name;
        } catch (const kv::AutomationError& error) {
            EXPECT_EQ(error.message(), entry.message) << entry.name;
        }
    }
}

// The delta holds three deletes of keys X0 to X2 that do not exist, with only old values filled.
// An allowed error count of 0 stops at the first failure, so one error is reported.
TEST_F(MainServerTest, ApplyStopsAfterTheAllowedNumberOfErrors)
{
    Variant delta = Variant::createArray2D(0, 2, 0, 3);
    for (int row = 0; row < 3; ++row) {
        delta.at(row, 0) = "D";
        delta.at(row, 1) = Variant::arrayOf({"MA001"});
        delta.at(row, 2) = Variant::arrayOf({QStringLiteral("X%1").arg(row)});
        delta.at(row, 3) = Variant::arrayOf({Variant()});
    }
    const Variant answer = call(server, kv::provider::ApplyMethod, {Variant("pvdMain"), delta, Variant(0)});
    EXPECT_EQ(answer[0].toInt(), 1);
    EXPECT_EQ(answer[1].at(0, 1).toString(), QStringLiteral("记录 X0 已被他人修改或删除"));
    // pvdConSave accepts no changes. With no limit, each of the three records reports the refusal,
    // and row 2 is the third.
    const Variant refused = call(server, kv::provider::ApplyMethod, {Variant("pvdConSave"), delta, Variant(-1)});
    EXPECT_EQ(refused[0].toInt(), 3);
    EXPECT_EQ(refused[1].at(2, 1).toString(), QStringLiteral("提供者 pvdConSave 不接受修改"));
}

TEST_F(MainServerTest, BaseDataRightsAllowEveryRecord)
{
    // Asks for the base rights of five records under prefix H11_. The first element answers all
    // five.
    const Variant rights = call(server, "GetBaseLimitedRecs", {Variant("H11_"), Variant("PURMA.MA001='S001'"), Variant(5)});
    EXPECT_EQ(rights[0].toInt(), 5);
}

// GetFormat(program, user) returns the format XML. The company's document renames the label of
// lblMA012, and the program id matches regardless of case ("venq31").
TEST_F(MainServerTest, FormatDocumentOfTheUserWinsOverTheCompanys)
{
    const QString companyDocument = call(server, "GetFormat", {Variant("venq31"), Variant("DS")}).toString();
    QXmlStreamReader reader(companyDocument);
    QStringList renamed;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Component"))
            renamed << reader.attributes().value(QLatin1String("ID")).toString();
        if (reader.isStartElement() && reader.name() == QLatin1String("DisplayLabel"))
            renamed << reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(renamed, QStringList({"lblMA012", "业务负责人"}));

    // A second handle on the same file adds a user row to ADMFM. The server reads it on the next
    // call, so that user now gets it while other users keep the company's document.
    auto database = kvtest::DemoFixture::open(file);
    database->execute("INSERT INTO ADMFM (FM001, FM002, FM003, FM004) VALUES (?, ?, ?, ?)",
                      {Variant("VENQ31"), Variant(DemoIdentity::company), Variant("DS"), Variant("<MT_User/>")});
    EXPECT_EQ(call(server, "GetFormat", {Variant("VENQ31"), Variant("DS")}).toString(), QStringLiteral("<MT_User/>"));
    EXPECT_EQ(call(server, "GetFormat", {Variant("VENQ31"), Variant("ZHANGW")}).toString(), companyDocument);
    // A program with no format document gets an empty text.
    EXPECT_EQ(call(server, "GetFormat", {Variant("MOCI06"), Variant("DS")}).toString(), QString());
}

TEST(MainServerFormats, NoDocumentBeforeLogin)
{
    MainServer server(kvtest::DemoFixture::open());
    // Without a login GetFormat answers an empty text instead of throwing, unlike the data calls.
    EXPECT_EQ(call(server, "GetFormat", {Variant("VENQ31"), Variant("DS")}).toString(), QString());
}

} // namespace
