// The lookup-window service in a scripted session: the windows take the queued
// picks, or are cancelled when none is queued, and answer in the broker's shapes.
#include "shell/services/LookUpWindowService.h"
#include "ServiceFixture.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

class LookUpWindowServiceTest : public testing::Test {
protected:
    // Builds the 19-slot request that F2GetData reads: key and second key in slots 0 and 1, the
    // typed value in slot 2, a flag in slot 3 that is true only when a typed value is given, and
    // the list flag in slot 9. Every other slot stays a default Variant, and the whole request
    // goes in as one array argument.
    kv::Variant lookUp(const char* key, const char* secondKey, bool list = false, const kv::Variant& typed = {})
    {
        std::vector<kv::Variant> request(19);
        request[0] = key;
        request[1] = secondKey;
        request[2] = typed;
        request[3] = !typed.isEmpty();
        request[9] = list;
        std::vector<kv::Variant> arguments{kv::Variant::arrayOf(request)};
        return service.invoke(QStringLiteral("F2GetData"), arguments);
    }

    kvtest::ServiceFixture fixture;
    // The pick queue is shared with the service, so a test can queue picks after the service
    // already holds it.
    std::shared_ptr<kvshell::WindowPicks> picks = std::make_shared<kvshell::WindowPicks>(true);
    QStringList reported;
    // Declared after fixture and picks because members are built in declaration order and the
    // service is constructed from both; every reported line is collected for comparison.
    kvshell::LookUpWindowService service{fixture.database(), picks, [this](const QString& line) { reported << line; }};
};

// One scripted lookup: answer is the rendered result, and report is every reported line joined
// with '|'.
struct PickCase {
    const char* name;
    const char* key;
    const char* secondKey;
    bool list;
    const char* pick;    // nullptr: nothing queued
    const char* answer;
    const char* report;
};

class LookUpPickTest : public LookUpWindowServiceTest, public testing::WithParamInterface<PickCase> {};

TEST_P(LookUpPickTest, ScriptedPickAnswersTheRequest)
{
    const PickCase& testCase = GetParam();
    // Only a non-null pick is queued, so the nullptr row runs against an empty queue, which the
    // expected answer shows as a cancel.
    if (testCase.pick)
        picks->queue(QString::fromUtf8(testCase.pick));
    EXPECT_EQ(kvtest::ServiceFixture::render(lookUp(testCase.key, testCase.secondKey, testCase.list)),
              QString::fromUtf8(testCase.answer));
    // Joining with '|' lets an error line followed by the cancel line compare as one string.
    EXPECT_EQ(reported.join(QLatin1Char('|')), QString::fromUtf8(testCase.report));
}

// The same pick "1,3" answers both rows when a list is asked for and only the first otherwise; a
// pick that fits no shown row, or is not a row number, reports an error, then the cancel line, and
// answers Empty.
INSTANTIATE_TEST_SUITE_P(Picks, LookUpPickTest, testing::Values(
    PickCase{"LinkedColumnsInCodeOrder", "CMSMF", "01", false, "2", "[[RMB,人民币]]", "lookup CMSMF 01 -> RMB"},
    PickCase{"WholeKeyLinkWithItsFilter", "CMSMF", "02", false, "ok", "[[RMB,4]]", "lookup CMSMF 02 -> RMB"},
    PickCase{"ListOfRows", "CMSMF", "01", true, "1,3", "[[JPY,日元],[USD,美元]]", "lookup CMSMF 01 -> JPY;USD"},
    PickCase{"OneRowWhenNoListIsAsked", "CMSMF", "01", false, "1,3", "[[JPY,日元]]", "lookup CMSMF 01 -> JPY"},
    PickCase{"TableWithoutLinkShowsItsFirstColumns", "INVMB", "01", false, "3", "[[B2-001,外壳,,SET]]",
             "lookup INVMB 01 -> B2-001"},
    PickCase{"Cancel", "CMSMW", "01", false, "cancel", "Empty", "lookup CMSMW 01 -> cancel"},
    PickCase{"NothingQueuedCancels", "CMSMW", "01", false, nullptr, "Empty", "lookup CMSMW 01 -> cancel"},
    PickCase{"RowOutsideTheWindow", "CMSMW", "01", false, "3", "Empty",
             "error pick 3 does not fit the window|lookup CMSMW 01 -> cancel"},
    PickCase{"NotARowNumber", "CMSMW", "01", false, "P01", "Empty",
             "error pick P01 does not fit the window|lookup CMSMW 01 -> cancel"}));

// The answer is two-dimensional and its first cell holds the chosen row's code; the ASSERT stops
// the test before at(0, 0) if the shape is wrong.
TEST_F(LookUpWindowServiceTest, FirstAnswerLooksLikeAChosenRow)
{
    picks->queue(QStringLiteral("2"));
    const kv::Variant answer = lookUp("CMSMW", "01");
    ASSERT_EQ(answer.dimensionCount(), 2);
    EXPECT_EQ(answer.at(0, 0).toString(), QStringLiteral("P02"));
}

TEST_F(LookUpWindowServiceTest, TypedCodeFoundExactlyNeedsNoWindow)
{
    // The lower-case "a1-002" still answers A1-002 without taking a pick, so the exact match
    // ignores case; the "2" queued next is used by the second call only.
    EXPECT_EQ(kvtest::ServiceFixture::render(lookUp("INVMB", "01", false, kv::Variant::arrayOf({"a1-002"}))),
              QStringLiteral("[[A1-002,齿轮,φ12,PCS]]"));
    // A partial code opens the window filtered by it; the pick counts in the shown rows.
    picks->queue(QStringLiteral("2"));
    EXPECT_EQ(kvtest::ServiceFixture::render(lookUp("INVMB", "01", false, kv::Variant::arrayOf({"A1"}))),
              QStringLiteral("[[A1-002,齿轮,φ12,PCS]]"));
}

TEST_F(LookUpWindowServiceTest, UnknownKeyIsAnError)
{
    // An unknown key raises kv::AutomationError instead of answering Empty; FAIL is reached only
    // if invoke returns.
    try {
        lookUp("NOSUCH", "01");
        FAIL() << "an unknown key was answered";
    } catch (const kv::AutomationError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("开窗代号 NOSUCH 不存在"));
    }
}

TEST_F(LookUpWindowServiceTest, DayWindow)
{
    // The date text is the second element of the one array argument, and a null pick leaves the
    // queue empty.
    const auto day = [this](const char* pick, const char* text) {
        if (pick)
            picks->queue(QString::fromUtf8(pick));
        std::vector<kv::Variant> arguments{kv::Variant::arrayOf({1, text, "KVTDEMO"})};
        return kvtest::ServiceFixture::render(service.invoke(QStringLiteral("ShowInputDay"), arguments));
    };
    // "ok" keeps the shown date and a date pick replaces it; 20240229 is a real leap day, while
    // 20230229 is not, so it is reported as an error and cancels.
    EXPECT_EQ(day("ok", "20250102"), QStringLiteral("20250102"));
    EXPECT_EQ(day("20240229", "20250102"), QStringLiteral("20240229"));
    EXPECT_EQ(day("cancel", "20250102"), QStringLiteral("Empty"));
    EXPECT_EQ(day(nullptr, "20250102"), QStringLiteral("Empty"));
    EXPECT_EQ(day("20230229", "20250102"), QStringLiteral("Empty"));
    EXPECT_EQ(reported.join(QLatin1Char('|')),
              QStringLiteral("day 20250102 -> 20250102|day 20250102 -> 20240229|day 20250102 -> cancel|"
                             "day 20250102 -> cancel|error pick 20230229 does not fit the window|day 20250102 -> cancel"));
}

TEST_F(LookUpWindowServiceTest, Calculator)
{
    struct Row {
        const char* expression;
        const char* pick;
        const char* answer;
    };
    // Worked rows: (1,000.5-0.5)/4 accepts the thousands separator and gives 1000/4 = 250;
    // -2*-3.25 gives 6.5. Division by zero and an unclosed parenthesis answer an empty string, and
    // cancel answers empty even for a valid expression.
    for (const Row& row : {Row{"1+2*3", "ok", "7"}, Row{"(1,000.5-0.5)/4", "ok", "250"}, Row{"-2*-3.25", "ok", "6.5"},
                           Row{"1/0", "ok", ""}, Row{"2*(3", "ok", ""}, Row{"1+1", "cancel", ""}}) {
        // Each row queues its own pick, so no row consumes another's.
        picks->queue(QString::fromUtf8(row.pick));
        std::vector<kv::Variant> arguments{row.expression, 0};
        EXPECT_EQ(service.invoke(QStringLiteral("GetCalcValue"), arguments).toString(), QString::fromUtf8(row.answer))
            << row.expression;
        // The expression argument comes back unchanged; the value travels only in the return.
        EXPECT_EQ(arguments[0].toString(), QString::fromUtf8(row.expression));
    }
}

TEST_F(LookUpWindowServiceTest, PhrasesStoredOrBuiltInAndFreeText)
{
    // The fourth argument carries the typed text in and the chosen phrase out, and the returned
    // code is joined in front of it.
    const auto phrase = [this](const char* pick, const char* text, const char* user = "DS") {
        picks->queue(QString::fromUtf8(pick));
        std::vector<kv::Variant> arguments{user, "C01", 0, text};
        const int code = service.invoke(QStringLiteral("GetPhrase2"), arguments).toInt();
        return QStringLiteral("%1 %2").arg(code).arg(arguments[3].toString());
    };
    // With no stored phrases, pick "2" takes a built-in phrase, "ok" keeps the typed text, and
    // cancel returns -1 with the text left as it was.
    EXPECT_EQ(phrase("2", ""), QStringLiteral("0 待确认"));
    EXPECT_EQ(phrase("ok", "自己写的"), QStringLiteral("0 自己写的"));
    EXPECT_EQ(phrase("cancel", "原文"), QStringLiteral("-1 原文"));
    // Once another user has stored phrases, "ok" with the typed text "品质" answers the stored
    // phrase that contains it.
    fixture.database()->get().execute(
        "INSERT INTO USERSET (COMPANY,USER_ID,PROGRAM,SETKEY,VALUE) VALUES (?,?,?,?,?)",
        {"C01", "ZHANGW", "********************", "Phrases", "<Phrases><P1>交期延后</P1><P2>品质异常</P2></Phrases>"});
    EXPECT_EQ(phrase("ok", "品质", "ZHANGW"), QStringLiteral("0 品质异常"));
}

TEST_F(LookUpWindowServiceTest, SpecialCharacters)
{
    // "1,2" picks two characters, which come back joined in pick order; the second call has
    // nothing queued and answers Empty.
    picks->queue(QStringLiteral("1,2"));
    std::vector<kv::Variant> arguments{"DS", "C01", "0", kv::Variant(), kv::Variant()};
    EXPECT_EQ(service.invoke(QStringLiteral("ShowCharaters"), arguments).toString(), QStringLiteral("℃±"));
    std::vector<kv::Variant> cancelled{"DS", "C01", "0", kv::Variant(), kv::Variant()};
    EXPECT_TRUE(service.invoke(QStringLiteral("ShowCharaters"), cancelled).isEmpty());
}

} // namespace
