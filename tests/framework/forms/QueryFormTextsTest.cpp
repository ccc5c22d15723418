// The text formats a multi-page query form reads from its page tables and from
// the query server: query ids, footer maps, body-control entries, link
// conditions, column labels with their display types, the request array and
// the year-month entry check.
#include "framework/rules/BodyControlEntry.h"
#include "framework/rules/FooterMap.h"
#include "framework/rules/LinkCondition.h"
#include "framework/rules/QueryId.h"
#include "framework/rules/QueryRequest.h"
#include "framework/rules/ResultLabels.h"
#include "framework/rules/YearMonthEntryCheck.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Query ids.
struct QueryIdCase {
    const char* name;
    const char* text;
    const char* table;
    const char* option;
    QueryId::Problem problem;
};

class QueryIdParse : public ::testing::TestWithParam<QueryIdCase> {};

// parse splits only at the first dash, so "PURLB-50-A" gives table PURLB and option "50-A". The
// table half is upper-cased. Blank text counts as Missing. A missing half on either side counts as
// EmptyHalf, and the other half is still filled in.
TEST_P(QueryIdParse, SplitsAtTheFirstDash)
{
    const QueryIdCase& row = GetParam();
    const QueryId id = QueryId::parse(QString::fromUtf8(row.text));
    EXPECT_EQ(id.problem, row.problem);
    EXPECT_EQ(id.table, QString::fromUtf8(row.table));
    EXPECT_EQ(id.option, QString::fromUtf8(row.option));
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryIdParse, ::testing::Values(
    QueryIdCase{"TableAndOption", "ACPTA-50", "ACPTA", "50", QueryId::Problem::None},
    QueryIdCase{"TableUpperCased", "mocta-52", "MOCTA", "52", QueryId::Problem::None},
    QueryIdCase{"OptionKeepsLaterDashes", "PURLB-50-A", "PURLB", "50-A", QueryId::Problem::None},
    QueryIdCase{"Empty", "", "", "", QueryId::Problem::Missing},
    QueryIdCase{"Blank", "   ", "", "", QueryId::Problem::Missing},
    QueryIdCase{"NoDash", "ACPTA", "ACPTA", "", QueryId::Problem::EmptyHalf},
    QueryIdCase{"NoOption", "ACPTA-", "ACPTA", "", QueryId::Problem::EmptyHalf},
    QueryIdCase{"NoTable", "-50", "", "50", QueryId::Problem::EmptyHalf}),
    kvtest::RowName());

// Footer maps.
TEST(FooterMapParse, ReadsPagesAndPanelsAndSkipsBrokenItems)
{
    // Items are page:panel, separated by '|'. The second input adds a non-numeric page, an item
    // without a colon, an empty panel and an empty item. All four are dropped, so the result
    // equals the clean map.
    const QList<FooterMapItem> expected{{0, "qryFoot0"}, {1, "qryFoot1"}, {5, "qryFoot5"}};
    EXPECT_EQ(parseFooterMap("0:qryFoot0|1:qryFoot1|5:qryFoot5"), expected);
    EXPECT_EQ(parseFooterMap("0:qryFoot0|x:qryFootX|qryFoot2|3:|1:qryFoot1||5:qryFoot5"), expected);
    EXPECT_TRUE(parseFooterMap("").isEmpty());
}

// Body-control entries.
struct BodyControlCase {
    const char* name;
    const char* text;
    BodyControlEntry::Kind kind;
    const char* field;
    const char* combo;
    const char* controlType;
};

class BodyControlParse : public ::testing::TestWithParam<BodyControlCase> {};

// The kind word is matched without regard to case, and controlTypeEntry rebuilds the entry with
// the canonical spelling. A CheckBox entry gains ";Y;N". An unknown kind or an empty field name
// gives Kind::Unknown and an empty entry.
TEST_P(BodyControlParse, ReadsKindWithoutRegardToCase)
{
    const BodyControlCase& row = GetParam();
    const BodyControlEntry entry = BodyControlEntry::parse(QString::fromUtf8(row.text));
    EXPECT_EQ(entry.kind, row.kind);
    EXPECT_EQ(entry.fieldName, QString::fromUtf8(row.field));
    EXPECT_EQ(entry.comboName, QString::fromUtf8(row.combo));
    EXPECT_EQ(entry.controlTypeEntry(), QString::fromUtf8(row.controlType));
}

INSTANTIATE_TEST_SUITE_P(Cases, BodyControlParse, ::testing::Values(
    BodyControlCase{"CustomEdit", "TA079;CustomEdit;cboTA079G", BodyControlEntry::Kind::CustomEdit, "TA079",
                    "cboTA079G", "TA079;CustomEdit;cboTA079G"},
    BodyControlCase{"CustomEditUpperCase", "TA008;CUSTOMEDIT;cboTA008G", BodyControlEntry::Kind::CustomEdit,
                    "TA008", "cboTA008G", "TA008;CustomEdit;cboTA008G"},
    BodyControlCase{"CheckBoxGetsItsValues", "MA011;CheckBox", BodyControlEntry::Kind::CheckBox, "MA011", "",
                    "MA011;CheckBox;Y;N"},
    BodyControlCase{"CheckBoxLowerCase", "MA006;checkbox", BodyControlEntry::Kind::CheckBox, "MA006", "",
                    "MA006;CheckBox;Y;N"},
    BodyControlCase{"UnknownKind", "MA006;Radio", BodyControlEntry::Kind::Unknown, "MA006", "", ""},
    BodyControlCase{"NoField", ";CheckBox", BodyControlEntry::Kind::Unknown, "", "", ""}),
    kvtest::RowName());

// A head data set with one supplier record.
class HeadData : public ::testing::Test {
protected:
    // The one record has MA001 "S001" and MA002 "O'Brien", which contains a quote. MA021 is left
    // unset, so it reads as empty.
    void SetUp() override
    {
        head.AddField("MA001", FieldType::String, 10);
        head.AddField("MA002", FieldType::String, 10);
        head.AddField("MA021", FieldType::String, 4);
        head.CreateDataSet();
        head.Append();
        head.FieldByName("MA001")->SetAsString("S001");
        head.FieldByName("MA002")->SetAsString("O'Brien");
        head.Post();
    }
    TClientDataSet head;
};

struct LinkCase {
    const char* name;
    const char* linkMap;
    const char* expected;
};

class LinkConditionBuild : public HeadData, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkConditionBuild, RestrictsColumnsByTheHeadRecord)
{
    // Each map item is headField:column and becomes column='value' with quotes doubled, so O'Brien
    // turns into 'O''Brien'. Items are joined with AND.
    EXPECT_EQ(buildLinkCondition(QString::fromUtf8(GetParam().linkMap), head), QString::fromUtf8(GetParam().expected));
}

// An item is dropped when its head value is empty, when the data set lacks its head field, or when
// it has no colon. The remaining items are still joined normally.
INSTANTIATE_TEST_SUITE_P(Cases, LinkConditionBuild, ::testing::Values(
    LinkCase{"OneItem", "MA001:NOTTA.TA009", "NOTTA.TA009='S001'"},
    LinkCase{"TwoItemsJoinedWithAnd", "MA001:MOCTA.TA032|MA002:MOCTA.TA099",
             "MOCTA.TA032='S001' AND MOCTA.TA099='O''Brien'"},
    LinkCase{"EmptyHeadFieldAddsNothing", "MA021:ACPTA.TA008|MA001:ACPTA.TA004", "ACPTA.TA004='S001'"},
    LinkCase{"MissingHeadFieldSkipped", "MA999:X.Y|MA001:X.Z", "X.Z='S001'"},
    LinkCase{"ItemWithoutColonSkipped", "MA001|MA001:X.Z", "X.Z='S001'"},
    LinkCase{"EmptyMap", "", ""}),
    kvtest::RowName());

TEST_F(HeadData, LinkConditionOfAnEmptyHeadIsEmpty)
{
    // With no record to read, no item yields a condition, even one whose field exists.
    head.EmptyDataSet();
    EXPECT_EQ(buildLinkCondition("MA001:NOTTA.TA009", head), QString());
}

// Column labels.
TEST(ResultLabelParse, SplitsItemsAndRemovesLineBreaks)
{
    // Items split on ';' and their parts on '$'. The kind is trimmed and upper-cased, so " d "
    // becomes "D" and "ym" becomes "YM". Line breaks inside a caption are removed, and an empty
    // caption stays empty.
    const QList<ResultLabel> expected{{"单号", "C", "1"}, {"日期", "D", "2"}, {"", "YM", ""}, {"审核", "L", "0"}};
    EXPECT_EQ(parseResultLabels("单号$C$1;日\r\n期$ d $2;$ym$;审核$L$0"), expected);
    EXPECT_TRUE(parseResultLabels("").isEmpty());
}

struct DisplayCase {
    const char* name;
    const char* value;
    int kind;
    const char* separator;
    const char* expected;
};

class ResultYearText : public ::testing::TestWithParam<DisplayCase> {};

// The year is read from the first four characters. Four-digit kinds are zero-padded, so "812"
// becomes "0812". Both republic-era kinds subtract 1911 and show three digits: 2024 gives 113 and
// 1950 gives 039. Non-numeric text shows zeros in the kind's width. Empty text, 0 and dt_NoneCare
// all give empty text.
TEST_P(ResultYearText, ShowsTheYearInTheDateKind)
{
    const DisplayCase& row = GetParam();
    EXPECT_EQ(resultYearText(QString::fromUtf8(row.value), {row.kind, QString::fromUtf8(row.separator)}),
              QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultYearText, ::testing::Values(
    DisplayCase{"FourDigits", "2024", dt_YYYYMMDD, "/", "2024"},
    DisplayCase{"FirstFourOfADate", "20240315", dt_MMDDYYYY, "/", "2024"},
    DisplayCase{"LeadingZeros", "812", dt_DDMMYYYY, "/", "0812"},
    DisplayCase{"RepublicEra", "2024", dt_YYMMDD, "/", "113"},
    DisplayCase{"RepublicEraThreeDigits", "1950", dt_YYYMMDD, "/", "039"},
    DisplayCase{"NonNumericShowsZero", "ABCD", dt_YYYYMMDD, "/", "0000"},
    DisplayCase{"NonNumericRepublicEra", "ABCD", dt_YYYMMDD, "/", "000"},
    DisplayCase{"EmptyValue", "", dt_YYYYMMDD, "/", ""},
    DisplayCase{"ZeroIsNotAbove0", "0", dt_YYYYMMDD, "/", ""},
    DisplayCase{"NoDateKind", "2024", dt_NoneCare, "/", ""}),
    kvtest::RowName());

class ResultYearMonthText : public ::testing::TestWithParam<DisplayCase> {};

// A six-character year-month is shown with the setting's separator. Year-first kinds give 2024/03,
// the republic-era kind gives 113/03, and a year-last kind gives 03/2024 with the full year.
// "2024" has no month and gives empty text.
TEST_P(ResultYearMonthText, ShowsTheFirstDayCutByTheDay)
{
    const DisplayCase& row = GetParam();
    EXPECT_EQ(resultYearMonthText(QString::fromUtf8(row.value), {row.kind, QString::fromUtf8(row.separator)}),
              QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultYearMonthText, ::testing::Values(
    DisplayCase{"YearFirst", "202403", dt_YYYYMMDD, "/", "2024/03"},
    DisplayCase{"YearFirstDash", "202412", dt_YYYYMMDD, "-", "2024-12"},
    DisplayCase{"RepublicEra", "202403", dt_YYYMMDD, "/", "113/03"},
    DisplayCase{"YearLastKeepsTheWholeYear", "202403", dt_MMDDYYYY, "/", "03/2024"},
    DisplayCase{"Unreadable", "2024", dt_YYYYMMDD, "/", ""}),
    kvtest::RowName());

class ResultLabelApply : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TA003 holds an eight-character date and TA004 a six-character year-month, so the D and
        // YM labels have values to reformat. TA006 is an integer for the S label, and TA007 a
        // one-character flag for the L label.
        result.AddField("TA001", FieldType::String, 255);
        result.AddField("TA003", FieldType::String, 8);
        result.AddField("TA004", FieldType::String, 6);
        result.AddField("TA005", FieldType::String, 10);
        result.AddField("TA006", FieldType::Integer);
        result.AddField("TA007", FieldType::String, 1);
        result.CreateDataSet();
        result.Append();
        result.FieldByName("TA003")->SetAsString("20240315");
        result.FieldByName("TA004")->SetAsString("202403");
        result.FieldByName("TA006")->SetAsInteger(3725);
        result.Post();
    }
    TClientDataSet result;
};

TEST_F(ResultLabelApply, DressesFieldsInFieldOrder)
{
    // Labels go to fields by position: TA001 gets 单号, TA003 the D label, TA004 YM, TA005 an empty
    // caption, TA006 S and TA007 L. The seventh label finds no field and is dropped.
    applyResultLabels(result, parseResultLabels("单号$C$1;日期$D$1;年月$YM$1;$C$1;工时$S$1;结案$L$1;多余$C$1"),
                      {dt_YYYYMMDD, "/"});

    const TField& number = *result.FieldByName("TA001");
    EXPECT_EQ(number.DisplayLabel(), "单号");
    // The 255-character field is expected at display width 20, not at its size.
    EXPECT_EQ(number.DisplayWidth(), 20);
    EXPECT_EQ(result.FieldByName("TA003")->DisplayText(), "2024/03/15");
    EXPECT_GE(result.FieldByName("TA003")->DisplayWidth(), 10);
    EXPECT_EQ(result.FieldByName("TA004")->DisplayText(), "2024/03");
    EXPECT_GE(result.FieldByName("TA004")->DisplayWidth(), 8);
    // An empty caption hides the field.
    EXPECT_FALSE(result.FieldByName("TA005")->Visible());
    // The integer 3725 shows as 0001:02:05, which matches 3725 = 3600 + 2×60 + 5 read as hours,
    // minutes and seconds.
    EXPECT_EQ(result.FieldByName("TA006")->DisplayText(), "0001:02:05");
    EXPECT_GE(result.FieldByName("TA006")->DisplayWidth(), 10);
    // The L label does not change the display. Instead it adds a CheckBox entry with Y and N to
    // the data set's ControlType list.
    EXPECT_EQ(result.ControlType, QStringList{"TA007;CheckBox;Y;N"});
}

TEST_F(ResultLabelApply, FewerLabelsLeaveTheOtherFieldsAlone)
{
    // Only the first field gets a label, so TA003 keeps its raw text and TA005 stays visible.
    applyResultLabels(result, parseResultLabels("单号$C$1"), {dt_YYYYMMDD, "/"});
    EXPECT_EQ(result.FieldByName("TA003")->DisplayText(), "20240315");
    EXPECT_TRUE(result.FieldByName("TA005")->Visible());
}

// The request array.
TEST(QueryRequestBuild, PlacesEveryElement)
{
    QueryRequestParts parts;
    parts.queryTable = "NOTTA";
    parts.queryOption = "51";
    parts.databaseName = "DEMO";
    parts.company = "KVT01";
    parts.conditionText = " (NOTTA.TA005>= '20240101')";
    parts.linkCondition = "NOTTA.TA009='S001'";
    parts.pageArgument = Variant::null();
    parts.uiCodePage = "950";

    // The request is a 14-element array indexed 0 to 13. Element 3 is 1, elements 2 and 4 are
    // empty strings, and 7 to 10 are empty variants. Element 11 joins condition and link with "
    // AND ". Element 12 carries the page argument as given (null here), and 13 the language
    // derived from uiCodePage, where 950 gives CHT.
    const Variant request = buildQueryRequest(parts);
    ASSERT_EQ(request.lowBound(), 0);
    ASSERT_EQ(request.highBound(), 13);
    EXPECT_EQ(request[0].toString(), "NOTTA");
    EXPECT_EQ(request[1].toString(), "51");
    EXPECT_EQ(request[2].toString(), "");
    EXPECT_EQ(request[3].toInt(), 1);
    EXPECT_EQ(request[4].toString(), "");
    EXPECT_EQ(request[5].toString(), "DEMO");
    EXPECT_EQ(request[6].toString(), "KVT01");
    for (int index = 7; index <= 10; ++index)
        EXPECT_TRUE(request[index].isEmpty()) << index;
    EXPECT_EQ(request[11].toString(), " (NOTTA.TA005>= '20240101') AND NOTTA.TA009='S001'");
    EXPECT_TRUE(request[12].isNull());
    EXPECT_EQ(request[13].toString(), "CHT");
}

struct ConditionJoinCase {
    const char* name;
    bool useConditionMap;
    const char* condition;
    const char* link;
    const char* expected;
};

class QueryRequestCondition : public ::testing::TestWithParam<ConditionJoinCase> {};

// With useConditionMap set, condition and link are joined with " AND " only when both are
// non-empty; otherwise whichever one is present is used. Without it, element 11 stays empty even
// though both parts are filled.
TEST_P(QueryRequestCondition, JoinsConditionAndLink)
{
    const ConditionJoinCase& row = GetParam();
    QueryRequestParts parts;
    parts.useConditionMap = row.useConditionMap;
    parts.conditionText = QString::fromUtf8(row.condition);
    parts.linkCondition = QString::fromUtf8(row.link);
    EXPECT_EQ(buildQueryRequest(parts)[11].toString(), QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryRequestCondition, ::testing::Values(
    ConditionJoinCase{"Both", true, "A='1'", "B='2'", "A='1' AND B='2'"},
    ConditionJoinCase{"OnlyCondition", true, "A='1'", "", "A='1'"},
    ConditionJoinCase{"OnlyLink", true, "", "B='2'", "B='2'"},
    ConditionJoinCase{"Neither", true, "", "", ""},
    ConditionJoinCase{"PreparedByTheModule", false, "A='1'", "B='2'", ""}),
    kvtest::RowName());

TEST(QueryRequestLanguage, FollowsTheCodePage)
{
    // Only 936, 950 and 437 map to a language code. Another code page, such as 1252, yields an
    // empty string.
    EXPECT_EQ(queryLanguageOf("936"), "CHS");
    EXPECT_EQ(queryLanguageOf("950"), "CHT");
    EXPECT_EQ(queryLanguageOf("437"), "ENG");
    EXPECT_EQ(queryLanguageOf("1252"), "");
}

// The year-month entry check.
struct YearMonthCase {
    const char* name;
    const char* typed;
    int kind;
    const char* separator;
    bool passes;
};

class YearMonthEntry : public ::testing::TestWithParam<YearMonthCase> {};

TEST_P(YearMonthEntry, PassesOnlyUsableYearMonths)
{
    // The text is split on the whole separator, so "--" works. The month must be two digits from
    // 00 to 12. The year's position follows the date kind, and a day-first kind is read like
    // month-first. Letters, a missing separator and a year in the wrong position fail. An empty
    // entry or the blank mask " / " passes.
    const YearMonthCase& row = GetParam();
    EXPECT_EQ(yearMonthEntryPasses(QString::fromUtf8(row.typed), {row.kind, QString::fromUtf8(row.separator)}),
              row.passes);
}

INSTANTIATE_TEST_SUITE_P(Cases, YearMonthEntry, ::testing::Values(
    YearMonthCase{"YearFirst", "2024/03", dt_YYYYMMDD, "/", true},
    YearMonthCase{"MonthZeroAllowed", "2024/00", dt_YYYYMMDD, "/", true},
    YearMonthCase{"MonthThirteen", "2024/13", dt_YYYYMMDD, "/", false},
    YearMonthCase{"OneDigitMonth", "2024/3", dt_YYYYMMDD, "/", false},
    YearMonthCase{"MonthFirst", "03/2024", dt_MMDDYYYY, "/", true},
    YearMonthCase{"DayFirstKindIsMonthFirst", "12/2024", dt_DDMMYYYY, "/", true},
    YearMonthCase{"MonthFirstReadYearFirst", "2024/03", dt_MMDDYYYY, "/", false},
    YearMonthCase{"RepublicEra", "113/03", dt_YYYMMDD, "/", true},
    YearMonthCase{"RepublicEraTwoDigits", "99/12", dt_YYMMDD, "/", true},
    YearMonthCase{"UntouchedMask", " / ", dt_YYYYMMDD, "/", true},
    YearMonthCase{"Empty", "", dt_YYYYMMDD, "/", true},
    YearMonthCase{"LettersRefused", "abcd/ef", dt_YYYYMMDD, "/", false},
    YearMonthCase{"NoSeparator", "202403", dt_YYYYMMDD, "/", false},
    YearMonthCase{"WholeSeparator", "2024--03", dt_YYYYMMDD, "--", true}),
    kvtest::RowName());

} // namespace
