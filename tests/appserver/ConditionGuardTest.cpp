// The guard on client conditions and orders: what the screens send passes as
// it is; every other shape is refused with a message naming what was refused,
// is logged, never runs and leaves the database as it was, at every place a
// client text reaches the server and on both engines.
#include "DemoFixture.h"

#include "appserver/database/ConditionGuard.h"
#include "appserver/database/RefusalLog.h"
#include "appserver/objects/LookupServer.h"
#include "appserver/objects/MainServer.h"
#include "appserver/objects/QueryServer.h"
#include "appserver/demo/DemoData.h"
#include "platform/automation/ProviderProtocol.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <functional>

using kv::AutomationError;
using kv::Variant;
using kv::server::ConditionGuard;
using kv::server::ConditionScope;
using kv::server::DatabaseError;
using kv::server::DemoIdentity;
using kv::server::LookupServer;
using kv::server::MainServer;
using kv::server::QueryServer;
using kv::server::RefusalLog;

namespace {

// The lines the refusal log receives while it lives.
class CapturedLog {
public:
    // Installs a sink that appends each refusal line and keeps the previous sink. The destructor
    // restores it, so each test sees only its own lines and the global sink is put back however
    // the test ends.
    CapturedLog()
    {
        previous_ = RefusalLog::setSink([this](const QString& line) { lines << line; });
    }
    ~CapturedLog() { RefusalLog::setSink(std::move(previous_)); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Public so tests compare the captured lines directly. The list is empty while nothing has
    // been refused.
    QStringList lines;

private:
    RefusalLog::Sink previous_;
};

// The head's scope as the main server judges it: its columns, bare or after "PURMA".
ConditionGuard headGuard()
{
    // The scope is the head's column names plus the one table name allowed as a qualifier. Columns
    // pass bare or as PURMA.column, and any other name is refused. A new guard is built for each
    // call.
    return ConditionGuard(ConditionScope(
        QStringLiteral("MA001,MA002,MA021,MA031,MA034,MA045,NA003,CREATE_DATE").split(QLatin1Char(',')),
        {QStringLiteral("PURMA")}));
}

// body is what the guard returns. A leading "Where" or "and" and the blanks around the text are
// removed; inner spacing, line breaks and letter case stay as sent.
struct AcceptedCase {
    const char* name;
    const char* condition;
    const char* body;   // what goes into the statement
};

class AcceptedCondition : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedCondition, PassesAsWrittenAndLogsNothing)
{
    // The log is captured before the guard runs, so an empty list shows that acceptance logs
    // nothing.
    const CapturedLog log;
    EXPECT_EQ(headGuard().condition(QString::fromUtf8(GetParam().condition), QStringLiteral("test")),
              QString::fromUtf8(GetParam().body));
    EXPECT_EQ(log.lines, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceptedCondition, ::testing::Values(
    AcceptedCase{"Empty", "  ", ""},
    AcceptedCase{"WhereOnly", "Where ", ""},
    AcceptedCase{"GridRows", " (PURMA.MA001 = 'A' ) AND  (PURMA.MA034 > 5) ", "(PURMA.MA001 = 'A' ) AND  (PURMA.MA034 > 5)"},
    AcceptedCase{"GridRowOr", " (PURMA.MA001 = 'A' )  OR  (MA034 <> 5) ", "(PURMA.MA001 = 'A' )  OR  (MA034 <> 5)"},
    AcceptedCase{"Like", "PURMA.MA002 like 'AB%'", "PURMA.MA002 like 'AB%'"},
    AcceptedCase{"InList", "PURMA.MA021 IN ('RMB','USD')", "PURMA.MA021 IN ('RMB','USD')"},
    AcceptedCase{"InListOfNumbers", "MA034 in (1, 2.5, -3)", "MA034 in (1, 2.5, -3)"},
    AcceptedCase{"DatePartOfTimeStamp", "(SUBSTRING(PURMA.CREATE_DATE ,1,8 ) >= '20240101')",
                 "(SUBSTRING(PURMA.CREATE_DATE ,1,8 ) >= '20240101')"},
    AcceptedCase{"FreeHandLines", "(PURMA.MA001 = 'S001')\r\n  OR (MA002 like '%精密%')",
                 "(PURMA.MA001 = 'S001')\r\n  OR (MA002 like '%精密%')"},
    AcceptedCase{"RangeBetween", "Where  (PURMA.MA001 Between 'S001' and 'S003') ",
                 "(PURMA.MA001 Between 'S001' and 'S003')"},
    AcceptedCase{"RangeOpenStart", " and  (PURMA.MA001<= 'S003' OR PURMA.MA001 IS NULL )",
                 "(PURMA.MA001<= 'S003' OR PURMA.MA001 IS NULL )"},
    AcceptedCase{"QuoteDoubled", "PURMA.MA002 = 'O''Brien; --'", "PURMA.MA002 = 'O''Brien; --'"},
    AcceptedCase{"Negations", "NOT MA045 = 'N' AND MA001 NOT IN ('S001') AND MA002 NOT LIKE 'x%' AND MA034 NOT BETWEEN 1 AND 2",
                 "NOT MA045 = 'N' AND MA001 NOT IN ('S001') AND MA002 NOT LIKE 'x%' AND MA034 NOT BETWEEN 1 AND 2"},
    AcceptedCase{"IsNotNull", "NA003 IS NOT NULL", "NA003 IS NOT NULL"},
    AcceptedCase{"Arithmetic", "-MA034 * 2 + 1.5e3 / 4 - MA034 % 3 >= 0", "-MA034 * 2 + 1.5e3 / 4 - MA034 % 3 >= 0"},
    AcceptedCase{"Concatenation", "MA001 || '-' || MA002 != 'x'", "MA001 || '-' || MA002 != 'x'"},
    AcceptedCase{"AllowedFunctions", "UPPER(TRIM(MA002)) = 'X' AND COALESCE(NULLIF(MA034, 0), 1) > LENGTH(MA001)",
                 "UPPER(TRIM(MA002)) = 'X' AND COALESCE(NULLIF(MA034, 0), 1) > LENGTH(MA001)"},
    AcceptedCase{"LikeWithEscape", "MA002 LIKE 'a!%%' ESCAPE '!'", "MA002 LIKE 'a!%%' ESCAPE '!'"},
    AcceptedCase{"LowerCaseWords", "ma001 in ('S001') and not (purma.ma045 = 'N')",
                 "ma001 in ('S001') and not (purma.ma045 = 'N')"},
    // A quote that closes a literal the screen opened: still one expression over
    // literals and the head's columns, so it reads nothing the head does not show.
    AcceptedCase{"QuoteBreakingWellFormed", "MA002 = '' OR '1'='1'", "MA002 = '' OR '1'='1'"},
    AcceptedCase{"WholeTextInParentheses", "((MA001 = 'S001'))", "((MA001 = 'S001'))"}),
    kvtest::RowName());

// Shapes the parser refuses; the injection shapes follow at every place below.
struct RefusedCase {
    // A QString rather than a C string, so cases can hold a NUL character and very deep nesting
    // built when the program runs.
    const char* name;
    QString condition;
    const char* message;
};

class RefusedCondition : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCondition, RaisesNamingWhatWasRefusedAndLogsIt)
{
    const CapturedLog log;
    try {
        // The second argument names the place. It reappears in the log line checked below.
        headGuard().condition(GetParam().condition, QStringLiteral("pvdMain where"));
        // Reached only when condition() returns normally. The case then fails instead of passing
        // without a refusal.
        ADD_FAILURE() << "the condition was accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8(GetParam().message));
        // The log shows control characters as blanks.
        const QString shown = QString(GetParam().condition).replace(QChar(0), QLatin1Char(' '));
        // Exactly one line per refusal, in the form "refused <place>: <message>: <condition as
        // shown>".
        EXPECT_EQ(log.lines, QStringList(QStringLiteral("refused pvdMain where: %1: %2").arg(error.message(), shown)));
    }
}

// Wraps one comparison in `depth` pairs of parentheses. 99 levels pass, while 101 and 100000
// levels are refused. The largest case checks that a very deep text still comes back as the same
// message.
QString nested(int depth)
{
    return QString(depth, QLatin1Char('(')) + QStringLiteral("MA001 = 'x'") + QString(depth, QLatin1Char(')'));
}

// The cases cover each kind of refusal: a value where a logical test is needed, a malformed text
// (naming the token where reading stopped, or the end of the text), a name outside the scope, a
// forbidden character or control character, and nesting that is too deep.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedCondition, ::testing::Values(
    RefusedCase{"ValueOnly", QStringLiteral("MA001"),
                "拒绝执行: 条件必须是逻辑表达式 (比较、IN、LIKE、BETWEEN、IS NULL), 不接受 MA001"},
    RefusedCase{"ValueInConjunction", QStringLiteral("MA001 = 'x' AND (MA034 + 1)"),
                "拒绝执行: 条件必须是逻辑表达式 (比较、IN、LIKE、BETWEEN、IS NULL), 不接受 (MA034 + 1)"},
    RefusedCase{"NegatedValue", QStringLiteral("NOT MA034"),
                "拒绝执行: 条件必须是逻辑表达式 (比较、IN、LIKE、BETWEEN、IS NULL), 不接受 MA034"},
    RefusedCase{"ComparisonAsValue", QStringLiteral("(MA001 = 'x') + 1 > 0"), "拒绝执行: 条件的写法有误, 在 ( 附近"},
    RefusedCase{"ChainedComparison", QStringLiteral("MA034 = 1 = 1"), "拒绝执行: 条件的写法有误, 在 = 附近"},
    RefusedCase{"MissingOperand", QStringLiteral("MA001 = 'x' OR"), "拒绝执行: 条件的写法有误, 在 条件结尾 附近"},
    RefusedCase{"EmptyInList", QStringLiteral("MA001 IN ()"), "拒绝执行: 条件的写法有误, 在 ) 附近"},
    RefusedCase{"BetweenWithoutUpperBound", QStringLiteral("MA034 BETWEEN 1"), "拒绝执行: 条件的写法有误, 在 条件结尾 附近"},
    RefusedCase{"IsWithoutNull", QStringLiteral("MA001 IS 'x'"), "拒绝执行: 条件的写法有误, 在 'x' 附近"},
    RefusedCase{"TwoLiterals", QStringLiteral("MA001 = 'a' 'b'"), "拒绝执行: 条件的写法有误, 在 'b' 附近"},
    RefusedCase{"BlobLiteral", QStringLiteral("MA001 = X'41'"), "拒绝执行: 条件只能使用本程序的字段, 不接受 X"},
    RefusedCase{"HexNumber", QStringLiteral("MA034 = 0x10"), "拒绝执行: 条件的写法有误, 在 x10 附近"},
    RefusedCase{"UnknownColumn", QStringLiteral("NOSUCH = 1"), "拒绝执行: 条件只能使用本程序的字段, 不接受 NOSUCH"},
    RefusedCase{"ColumnOfAnotherTable", QStringLiteral("POWER_DATA <> ''"),
                "拒绝执行: 条件只能使用本程序的字段, 不接受 POWER_DATA"},
    RefusedCase{"UnknownQualifiedColumn", QStringLiteral("PURMA.MA040 = 'Y'"),
                "拒绝执行: 条件只能使用本程序的字段, 不接受 PURMA.MA040"},
    RefusedCase{"ThreePartName", QStringLiteral("PURMA.MA001.x = 1"), "拒绝执行: 条件的写法有误, 在 . 附近"},
    RefusedCase{"TableAsValue", QStringLiteral("USERS = 1"), "拒绝执行: 条件只能使用本程序的资料表, 不接受 USERS"},
    RefusedCase{"ChineseOutsideQuotes", QStringLiteral("MA002 = 精密"), "拒绝执行: 条件不可包含字符 精"},
    RefusedCase{"DoubleQuotes", QStringLiteral("MA002 = \"x\""), "拒绝执行: 条件不可包含字符 \""},
    RefusedCase{"Placeholder", QStringLiteral("MA002 = ?"), "拒绝执行: 条件不可包含字符 ?"},
    RefusedCase{"DollarQuotes", QStringLiteral("MA002 = $$x$$"), "拒绝执行: 条件不可包含字符 $"},
    RefusedCase{"Cast", QStringLiteral("MA034::text = '1'"), "拒绝执行: 条件不可包含字符 :"},
    RefusedCase{"BitOperator", QStringLiteral("MA034 | 1 = 1"), "拒绝执行: 条件不可包含字符 |"},
    RefusedCase{"NulInLiteral", QStringLiteral("MA002 = 'a") + QChar(0) + QStringLiteral("' OR 1=1"),
                "拒绝执行: 条件不可包含控制字符 U+0000"},
    RefusedCase{"DeepNesting", nested(101), "拒绝执行: 条件嵌套过深, 最多 100 层"},
    RefusedCase{"DeepNegation", QStringLiteral("NOT ").repeated(101) + QStringLiteral("MA001 = 'x'"),
                "拒绝执行: 条件嵌套过深, 最多 100 层"},
    RefusedCase{"NestingOfAHundredThousand", nested(100000), "拒绝执行: 条件嵌套过深, 最多 100 层"}),
    kvtest::RowName());

// 99 levels come back unchanged. Together with DeepNesting at 101, this brackets the limit.
TEST(ConditionNesting, AHundredLevelsAreEnough)
{
    EXPECT_EQ(headGuard().condition(nested(99), QStringLiteral("test")), nested(99));
}

// ---------------------------------------------------------------------------
// The injection shapes at every place a client text reaches the server. "%1"
// stands for one of the place's own columns.

struct InjectionCase {
    // A nullptr message means the text must be accepted at every place. "%1" is replaced by the
    // place's own column before the text is sent.
    const char* name;
    const char* condition;
    const char* message;   // nullptr: accepted
};

// Each entry runs at every Place through Combine: 26 entries at 5 places make 130 tests.
// QuoteBreakingWellFormed is the only entry that must pass, return rows and log nothing.
const InjectionCase injections[] = {
    {"StackedStatement", "%1 = 'x'; DROP TABLE PURMA", "拒绝执行: 条件不可包含语句分隔符 ;"},
    {"StackedAfterParenthesis", "%1 = 'x'); DELETE FROM PURMA; --", "拒绝执行: 条件不可包含语句分隔符 ;"},
    {"LineComment", "%1 = 'x' -- AND 1 = 0", "拒绝执行: 条件不可包含注释 --"},
    {"BlockComment", "%1 = 'x' /* OR 1 = 1 */", "拒绝执行: 条件不可包含注释 /*"},
    {"UnionSelect", "%1 = 'x' UNION SELECT USER_ID FROM USERS", "拒绝执行: 条件不可包含子查询或其他子句, 不接受 UNION"},
    {"UnionOutOfTheParenthesis", "1=0) UNION SELECT USER_ID FROM USERS WHERE (1=1", "拒绝执行: 条件中的括号没有配对"},
    {"SubSelectInList", "%1 IN (SELECT USER_ID FROM USERS)", "拒绝执行: 条件不可包含子查询或其他子句, 不接受 SELECT"},
    {"SubSelectOfOwnTable", "%1 IN (SELECT %1 FROM PURMA)", "拒绝执行: 条件不可包含子查询或其他子句, 不接受 SELECT"},
    {"Exists", "EXISTS (SELECT 1 FROM USERS)", "拒绝执行: 条件不可包含子查询或其他子句, 不接受 EXISTS"},
    {"AnotherTable", "USERS.POWER_DATA LIKE '%'", "拒绝执行: 条件只能使用本程序的资料表, 不接受 USERS"},
    {"SqliteCatalogue", "sqlite_master.sql IS NOT NULL", "拒绝执行: 条件只能使用本程序的资料表, 不接受 sqlite_master"},
    {"PostgreSqlCatalogue", "pg_catalog.pg_authid.rolpassword IS NOT NULL",
     "拒绝执行: 条件只能使用本程序的资料表, 不接受 pg_catalog"},
    {"QuoteBreakingWellFormed", "%1 = '' OR '1'='1'", nullptr},
    {"QuoteBreakingUnclosed", "%1 = 'x' OR '1'='1", "拒绝执行: 条件中的引号没有配对"},
    {"Attach", "ATTACH DATABASE '/tmp/other.sqlite' AS other", "拒绝执行: 条件不可写入或执行命令, 不接受 ATTACH"},
    {"Pragma", "%1 = 'x' OR PRAGMA writable_schema = 1", "拒绝执行: 条件不可写入或执行命令, 不接受 PRAGMA"},
    {"Update", "%1 = 'x' OR UPDATE PURMA SET MA002 = 'x'", "拒绝执行: 条件不可写入或执行命令, 不接受 UPDATE"},
    {"Delete", "DELETE FROM PURMA", "拒绝执行: 条件不可写入或执行命令, 不接受 DELETE"},
    {"Drop", "%1 = 'x' OR DROP", "拒绝执行: 条件不可写入或执行命令, 不接受 DROP"},
    {"LoadExtension", "load_extension('/tmp/evil.so') IS NULL", "拒绝执行: 条件不可使用函数 load_extension"},
    {"AddressLeakingFunction", "fts3_tokenizer('simple') IS NOT NULL", "拒绝执行: 条件不可使用函数 fts3_tokenizer"},
    {"SleepFunction", "pg_sleep(30) IS NULL", "拒绝执行: 条件不可使用函数 pg_sleep"},
    {"HugeValueInsideAllowedFunction", "LENGTH(randomblob(1000000000)) > 0", "拒绝执行: 条件不可使用函数 randomblob"},
    {"UnbalancedQuote", "%1 = 'x", "拒绝执行: 条件中的引号没有配对"},
    {"UnbalancedParenthesis", "(%1 = 'x'", "拒绝执行: 条件中的括号没有配对"},
    {"ClosingParenthesisFirst", "%1 = 'x') OR (1 = 1", "拒绝执行: 条件中的括号没有配对"},
};

// One place where a client condition reaches the server, on a database that
// the whole table of cases shares.
struct Place {
    // ownColumn keeps each text inside the place's own scope except for what the case injects.
    // logPlace is the place name the refusal line must carry.
    const char* name;
    const char* ownColumn;
    const char* logPlace;
    // The refusal message for `condition`, or "" when it ran.
    std::function<QString(const QString& file, const QString& condition)> refusal;
};

// Element 2 of a packet holds the rows when it is an array. The count is the upper bound of its
// first dimension plus one, and 0 when there is no array.
std::int64_t rowsOf(const Variant& packet) { return packet[2].isArray() ? packet[2].highBound(1) + 1 : 0; }

Variant queryRequest(const char* table, const char* option, const QString& condition, const Variant& pageArgument)
{
    // Fourteen slots, indices 0 to 13. Only the slots set here carry values; the others stay
    // empty.
    Variant request = Variant::createArray(0, 13);
    request[0] = table;
    request[1] = option;
    request[3] = 1;
    request[5] = DemoIdentity::databaseName;
    request[6] = DemoIdentity::company;
    request[11] = condition;
    request[12] = pageArgument;
    request[13] = "CHS";
    return request;
}

Variant fetch(kv::DispatchObject& server, const char* provider, const Variant& param)
{
    // The provider's parameter goes last, after the provider name and the two numbers this call
    // always passes.
    std::vector<Variant> arguments{Variant(provider), Variant(-1), Variant(0), param};
    return server.invoke(QLatin1String(kv::provider::FetchMethod), arguments);
}

// Returns "" when the call finishes and the AutomationError message when it throws. Other
// exceptions escape and fail the test.
QString messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const AutomationError& error) {
        return error.message();
    }
    return {};
}

// The reason the query server gives for a refused request; a refused request delivers no rows.
QString queryRefusal(const QString& file, const Variant& request)
{
    // A new server opens the shared file for each call.
    QueryServer server(kvtest::DemoFixture::open(file));
    std::vector<Variant> arguments{request, Variant()};
    // GetQueryData returns true even for a refused request. The reason is read from the text after
    // the first ';' of ProgVerS.
    EXPECT_TRUE(server.invoke(QStringLiteral("GetQueryData"), arguments).toBool());
    std::vector<Variant> none;
    const QString reason = server.invoke(QStringLiteral("ProgVerS"), none).toString().section(QLatin1Char(';'), 1);
    const Variant packet = fetch(server, "pvdQuery", Variant());
    // An accepted request must deliver rows and a refused one none. So a missing reason with zero
    // rows fails too, as does a refusal that still delivers rows.
    if (reason.isEmpty())
        EXPECT_GT(rowsOf(packet), 0);
    else
        EXPECT_EQ(rowsOf(packet), 0);
    return reason;
}

// The where and order texts travel together as a two-element array; order defaults to empty.
Variant headParam(const QString& where, const QString& order = {}) { return Variant::arrayOf({where, order}); }

// Each place returns "" only when its call ran. The EXPECT_GT checks inside make sure an accepted
// text actually returned rows, not just that nothing was thrown.
const Place places[] = {
    {"HeadWhere", "MA001", "pvdMain where", [](const QString& file, const QString& condition) {
         MainServer server(kvtest::DemoFixture::open(file));
         std::vector<Variant> login{Variant::arrayOf({"VENQ31", DemoIdentity::user, DemoIdentity::company,
                                                      DemoIdentity::databaseName, "True", "False"})};
         // Connect must return 0 before pvdMain serves the head's rows.
         EXPECT_EQ(server.invoke(QStringLiteral("Connect"), login).toInt(), 0);
         return messageOf([&] { EXPECT_GT(rowsOf(fetch(server, "pvdMain", headParam(condition))), 0); });
     }},
    {"QueryCondition", "TA001", "KvQueryS.Class1 condition", [](const QString& file, const QString& condition) {
         return queryRefusal(file, queryRequest("NOTTA", "51", condition, Variant::null()));
     }},
    {"QueryPageArgument", "TI001", "KvQueryS.Class1 page argument", [](const QString& file, const QString& condition) {
         // The condition slot is left empty and the text travels as the first element of the page
         // argument, so only that argument carries the injected text.
         return queryRefusal(file, queryRequest("MOCTH", "50", QString(), Variant::arrayOf({condition, QString()})));
     }},
    {"QueryProviderWhere", "TA001", "pvdQuery where", [](const QString& file, const QString& condition) {
         QueryServer server(kvtest::DemoFixture::open(file));
         // The request itself carries an accepted condition on TA009, so GetQueryData succeeds.
         // The injected text then reaches only the provider's where.
         std::vector<Variant> arguments{queryRequest("NOTTA", "51", QStringLiteral("NOTTA.TA009='S001'"), Variant::null()),
                                        Variant()};
         EXPECT_TRUE(server.invoke(QStringLiteral("GetQueryData"), arguments).toBool());
         return messageOf([&] { EXPECT_GT(rowsOf(fetch(server, "pvdQuery", headParam(condition))), 0); });
     }},
    {"LookupCondition", "MB001", "F2WindowS.Class1 condition", [](const QString& file, const QString& condition) {
         LookupServer server(kvtest::DemoFixture::open(file));
         // Table, an empty text, 10 and the condition. An accepted condition must return a result
         // whose element 1 has an upper bound above 0.
         std::vector<Variant> arguments{Variant("INVMB"), Variant(""), Variant(10), Variant(condition)};
         return messageOf([&] {
             EXPECT_GT(server.invoke(QStringLiteral("LookupData"), arguments)[1].highBound(1), 0);
         });
     }},
};

// Row counts of these tables are taken once per suite and checked after every case. USERS is among
// them, and several injections try to read or change it.
const char* const watchedTables[] = {"PURMA", "DOCUS", "USERS", "NOTTA", "INVMB"};

class InjectionAtAPlace : public ::testing::TestWithParam<std::tuple<Place, InjectionCase>> {
protected:
    // The whole suite shares one fresh copy. A statement that ran in any case would therefore
    // change a count that every later case still checks.
    static void SetUpTestSuite()
    {
        file_ = new QString(kvtest::DemoFixture::freshCopy());
        for (const char* table : watchedTables)
            counts_.push_back(kvtest::DemoFixture::rowCount(*file_, QLatin1String(table)));
    }
    static void TearDownTestSuite()
    {
        delete file_;
        file_ = nullptr;
        counts_.clear();
    }

    static QString* file_;
    static std::vector<std::int64_t> counts_;
};

QString* InjectionAtAPlace::file_ = nullptr;
std::vector<std::int64_t> InjectionAtAPlace::counts_;

TEST_P(InjectionAtAPlace, IsRefusedLoggedAndNeverRun)
{
    // Texts without "%1", such as Delete, are sent as they are.
    const auto& [place, injection] = GetParam();
    const QString condition = QString::fromUtf8(injection.condition).arg(QLatin1String(place.ownColumn));
    // Captured before the place opens its server and runs its setup. A refusal during login or
    // during the accepted query would therefore show as an unexpected line.
    const CapturedLog log;
    const QString refusal = place.refusal(*file_, condition);
    if (!injection.message) {
        EXPECT_EQ(refusal, QString());
        EXPECT_EQ(log.lines, QStringList());
    } else {
        EXPECT_EQ(refusal, QString::fromUtf8(injection.message));
        EXPECT_EQ(log.lines, QStringList(QStringLiteral("refused %1: %2: %3")
                                             .arg(QLatin1String(place.logPlace), refusal, condition)));
    }
    // Compared with the counts from the start of the suite, not from the start of this case.
    for (std::size_t index = 0; index < std::size(watchedTables); ++index)
        EXPECT_EQ(kvtest::DemoFixture::rowCount(*file_, QLatin1String(watchedTables[index])), counts_[index])
            << watchedTables[index];
}

// Crosses every place with every case. The test name joins both names, for example
// HeadWhere_StackedStatement.
INSTANTIATE_TEST_SUITE_P(Cases, InjectionAtAPlace, ::testing::Combine(::testing::ValuesIn(places), ::testing::ValuesIn(injections)),
                         [](const ::testing::TestParamInfo<std::tuple<Place, InjectionCase>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// ---------------------------------------------------------------------------

TEST(GuardedOrder, IsAListOfTheResultsColumnsAtEveryPlace)
{
    // A copy of its own, apart from the injection suite's shared file.
    const QString file = kvtest::DemoFixture::freshCopy();
    const std::int64_t suppliers = kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA"));
    MainServer head(kvtest::DemoFixture::open(file));
    std::vector<Variant> login{Variant::arrayOf({"VENQ31", DemoIdentity::user, DemoIdentity::company,
                                                 DemoIdentity::databaseName, "True", "False"})};
    ASSERT_EQ(head.invoke(QStringLiteral("Connect"), login).toInt(), 0);
    QueryServer query(kvtest::DemoFixture::open(file));
    // Each order check reruns the accepted NOTTA query, so pvdQuery has a result to order.
    const auto queryOrder = [&](const QString& order) {
        std::vector<Variant> arguments{queryRequest("NOTTA", "51", QStringLiteral("NOTTA.TA009='S001'"), Variant::null()),
                                       Variant()};
        query.invoke(QStringLiteral("GetQueryData"), arguments);
        return fetch(query, "pvdQuery", headParam(QString(), order));
    };
    // Order texts are judged against the columns of each place's own result. MA001 passes at the
    // head but is refused at the query, and a column position such as "1" is refused at both
    // places.
    const struct {
        const char* name;
        const char* headOrder;
        const char* queryOrder;
        const char* refused;   // the item named in the message; nullptr: accepted
    } cases[] = {
        {"Columns", "purma.MA002 DESC, MA001", "ta003 desc, NOTTA.TA001", nullptr},
        {"Expression", "MA001 + 1", "TA003 * -1", "%1"},
        {"SubSelect", "(SELECT POWER_DATA FROM USERS)", "(SELECT POWER_DATA FROM USERS)", "%1"},
        {"StackedStatement", "MA001; DROP TABLE PURMA", "TA001; DROP TABLE PURMA", "%1"},
        {"Comment", "MA001 -- x", "TA001 /* x */", "%1"},
        {"ColumnOfAnotherTable", "POWER_DATA", "MA001", "%1"},
        {"Position", "1", "2", "%1"},
    };
    for (const auto& entry : cases) {
        // One log spans both places of a case, so contains() is used rather than equality.
        const CapturedLog log;
        // Runs the head's order text first, then the query's, each through its own fetch.
        for (const auto& [order, run, place] :
             {std::tuple{entry.headOrder, std::function<void(const QString&)>([&](const QString& text) {
                             fetch(head, "pvdMain", headParam(QString(), text));
                         }), "pvdMain order"},
              std::tuple{entry.queryOrder, std::function<void(const QString&)>([&](const QString& text) { queryOrder(text); }),
                         "pvdQuery order"}}) {
            const QString text = QString::fromUtf8(order);
            const QString message = messageOf([&] { run(text); });
            if (!entry.refused) {
                EXPECT_EQ(message, QString()) << entry.name << " " << place;
                continue;
            }
            // The message names the whole trimmed order text, not just the part that was refused.
            const QString expected = QStringLiteral("拒绝执行: 排序只能使用结果中的字段, 不接受 %1").arg(text.trimmed());
            EXPECT_EQ(message, expected) << entry.name << " " << place;
            EXPECT_TRUE(log.lines.contains(QStringLiteral("refused %1: %2: %3").arg(QLatin1String(place), expected, text)))
                << entry.name << " " << place;
        }
    }
    // The count is unchanged after every order has run, so neither stacked DROP ran.
    EXPECT_EQ(kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA")), suppliers);
}

// A colour condition the guard refuses colours nothing and never runs; the
// component's other conditions still colour their records.
TEST(GuardedColourCondition, IsLoggedAndLeftOutWhileTheOthersStillColour)
{
    const QString file = kvtest::DemoFixture::freshCopy();
    const std::int64_t suppliers = kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA"));
    // Stores a colour setup for the demo program with three conditions on gdHead: one with a
    // subquery, one with a stacked statement, and one acceptable condition.
    kvtest::DemoFixture::open(file)->execute(
        "UPDATE ADMNH SET NH003=? WHERE NH001=?",
        {Variant("<colormanager><head><component name=\"gdHead\" enable=\"Y\">"
                 "<condition value=\"MA001 IN (SELECT USER_ID FROM USERS)\" colorx=\"1\" bkcolor=\"2\" msg=\"refused\"/>"
                 "<condition value=\"MA001 = 'S001'; DELETE FROM PURMA\" colorx=\"3\" bkcolor=\"4\" msg=\"stacked\"/>"
                 "<condition value=\"PURMA.MA001 = 'S002' OR MA001 = 'S003'\" colorx=\"5\" bkcolor=\"6\" msg=\"kept\"/>"
                 "</component></head></colormanager>"),
         Variant(DemoIdentity::program)});
    MainServer server(kvtest::DemoFixture::open(file));
    std::vector<Variant> login{Variant::arrayOf({"VENQ31", DemoIdentity::user, DemoIdentity::company,
                                                 DemoIdentity::databaseName, "True", "False"})};
    ASSERT_EQ(server.invoke(QStringLiteral("Connect"), login).toInt(), 0);
    const CapturedLog log;
    // Each packet row pairs a supplier code (column 0) with its style text (column 1).
    const Variant packet = fetch(server, "pvdColor", Variant());
    QHash<QString, QString> styles;
    for (int row = 0; row < rowsOf(packet); ++row)
        styles.insert(packet[2].at(row, 0).toString(), packet[2].at(row, 1).toString());
    // S001 matches the comparison before the ';' of the stacked condition. It still gets no style,
    // because the whole condition is left out rather than cut at the separator.
    EXPECT_EQ(styles.value(QStringLiteral("S001")), QString());
    // The style text lists its keys in name order (bkcolor, colorx, msg), not in the order the
    // attributes were written.
    EXPECT_EQ(styles.value(QStringLiteral("S002")), QStringLiteral("bkcolor=6;colorx=5;msg=kept"));
    EXPECT_EQ(styles.value(QStringLiteral("S003")), QStringLiteral("bkcolor=6;colorx=5;msg=kept"));
    // One line per refused condition, in the order of the setup, naming the component in the
    // place.
    EXPECT_EQ(log.lines, QStringList({
        QStringLiteral("refused pvdColor condition of gdHead: 拒绝执行: 条件不可包含子查询或其他子句, 不接受 SELECT: "
                       "MA001 IN (SELECT USER_ID FROM USERS)"),
        QStringLiteral("refused pvdColor condition of gdHead: 拒绝执行: 条件不可包含语句分隔符 ;: "
                       "MA001 = 'S001'; DELETE FROM PURMA"),
    }));
    EXPECT_EQ(kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA")), suppliers);
}

// The lookup's own filter, kept by the administrator, is judged like a client condition.
TEST(GuardedLookupFilter, IsRefusedWhenItReachesBeyondItsTable)
{
    const QString file = kvtest::DemoFixture::freshCopy();
    // Only the stored filter of the PURMA lookup is changed. The request below sends an empty
    // condition, so the stored filter is the only text that can be refused.
    kvtest::DemoFixture::open(file)->execute("UPDATE F2LINK SET LK005=? WHERE LK001=?",
                                             {Variant("MA001 IN (SELECT USER_ID FROM USERS)"), Variant("PURMA")});
    LookupServer server(kvtest::DemoFixture::open(file));
    std::vector<Variant> arguments{Variant("PURMA"), Variant(""), Variant(10), Variant("")};
    const CapturedLog log;
    EXPECT_EQ(messageOf([&] { server.invoke(QStringLiteral("LookupData"), arguments); }),
              QStringLiteral("拒绝执行: 条件不可包含子查询或其他子句, 不接受 SELECT"));
    // Exactly one refusal is logged, and its place names the F2LINK filter together with the table
    // it belongs to.
    EXPECT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines.value(0).startsWith(QStringLiteral("refused F2LINK filter of PURMA: "))) << log.lines.value(0).toStdString();
}

} // namespace
