// The texts the query-by-example dialog sends: one grid row, the rows together,
// the advanced page's term and the sort text. Spacing is exact; every quoted
// value has its quotes doubled; a value its field cannot hold gives no term.
#include "conditions/QbeConditionText.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

using kv::FieldType;
using kv::QbeRow;

namespace {

// A catalogue of text field TA001 ("代号"), number TA002 ("数量"), text TA004
// ("名称"), a pick-list field TA005 ("状态": 正常 -> 1, 停用 -> 2, 待定 without a
// code) and a date field TA006 ("日期") under the date mask.
const QString DateMask = QStringLiteral("!9999/99/99;1;_");

// Rows name a field by its display label. Each sqlName here equals the field name, so the expected
// terms show the bare names.
TRecordInfoList catalogue()
{
    TRecordInfoList list;
    // Each pick-list entry is a caption and a code separated by a tab. An entry without a tab has
    // no code.
    auto add = [&](const char* name, const char* label, FieldType type, QStringList pickList = {}, QString mask = {}) {
        TRecordInfo info;
        info.fieldName = QString::fromLatin1(name);
        info.displayLabel = QString::fromUtf8(label);
        info.sqlName = QString::fromLatin1(name);
        info.fieldType = type;
        info.pickList = pickList;
        info.editMask = mask;
        list.Add(info);
    };
    add("TA001", "代号", FieldType::String);
    add("TA002", "数量", FieldType::Float);
    add("TA004", "名称", FieldType::String);
    add("TA005", "状态", FieldType::String,
        {QStringLiteral("正常\t1"), QStringLiteral("停用\t2"), QStringLiteral("待定")});
    // Only this field carries the mask, which is the same one dateRules holds, so only its values
    // go through date conversion.
    add("TA006", "日期", FieldType::String, {}, DateMask);
    return list;
}

// With '/' as separator, DateToStoredForm shows "2024/1/5" written as '20240105', with month and
// day padded to two digits. "2024/x/5" yields no term.
kv::QbeDateRules dateRules()
{
    kv::QbeDateRules rules;
    rules.dateMask = DateMask;
    rules.dateKind = 1;
    rules.separator = QStringLiteral("/");
    return rules;
}

// field is a display label, op is a caption from the default operator table, and logic is the
// joining word the row carries.
struct RowCase {
    const char* name;
    const char* field;
    const char* op;
    const char* value;
    const char* logic;
    const char* expected;
};

class QbeRowText : public ::testing::TestWithParam<RowCase> {};

TEST_P(QbeRowText, IsTheExactTerm)
{
    const RowCase& row = GetParam();
    // The braces fill QbeRow in the order field, operator, value, logic.
    const QbeRow input{QString::fromUtf8(row.field), QString::fromUtf8(row.op), QString::fromUtf8(row.value),
                       QString::fromUtf8(row.logic)};
    EXPECT_EQ(kv::qbeRowText(input, catalogue(), kv::defaultQbeOperators(), dateRules()),
              QString::fromUtf8(row.expected));
}

// A term is "<name> <operator> <value> <logic>", and the empty string means no term. Label and
// value are trimmed. Number values are unquoted and rewritten from their parsed value ("12.50"
// gives 12.5). Like patterns are always quoted, even on numbers. IN splits on commas, trims each
// piece and maps pick captions to codes. One empty or unreadable piece drops the whole term. Any
// logic word other than OR becomes AND.
INSTANTIATE_TEST_SUITE_P(Cases, QbeRowText, ::testing::Values(
    RowCase{"EqualsQuotesText", "代号", "等于", "A", "AND", "TA001 = 'A' AND"},
    RowCase{"LabelComparesWithoutCase", " 代号 ", "等于", " A ", "OR", "TA001 = 'A' OR"},
    RowCase{"StartsWithOnText", "名称", "起始于", "AB", "AND", "TA004 like 'AB%' AND"},
    RowCase{"EndsWithOnText", "名称", "终止于", "AB", "AND", "TA004 like '%AB' AND"},
    RowCase{"ContainsOnText", "名称", "包含", "AB", "AND", "TA004 like '%AB%' AND"},
    RowCase{"StartsWithOnNumberQuotesThePattern", "数量", "起始于", "12", "AND", "TA002 like '12%' AND"},
    RowCase{"NumberUnquotedAndWrittenBack", "数量", "大于", "12.50", "OR", "TA002 > 12.5 OR"},
    RowCase{"InListTrimsAndQuotesEachPiece", "名称", "存在于", "A, B ,C", "AND", "TA004 IN ('A','B','C') AND"},
    RowCase{"InListOfNumbersUnquoted", "数量", "存在于", "1, 2.5", "AND", "TA002 IN (1,2.5) AND"},
    RowCase{"PickCaptionBecomesItsCode", "状态", "等于", "停用", "AND", "TA005 = '2' AND"},
    RowCase{"InListMapsPickCaptions", "状态", "存在于", "正常,停用", "AND", "TA005 IN ('1','2') AND"},
    RowCase{"PickItemWithoutCodeGivesNothing", "状态", "等于", "待定", "AND", ""},
    RowCase{"DateToStoredForm", "日期", "大于或等于", "2024/1/5", "AND", "TA006 >= '20240105' AND"},
    RowCase{"UnreadableDateGivesNothing", "日期", "等于", "2024/x/5", "AND", ""},
    RowCase{"QuoteInsideTextDoubled", "名称", "等于", "O'Brien", "AND", "TA004 = 'O''Brien' AND"},
    RowCase{"QuoteCannotEndTheLiteral", "名称", "等于", "x' OR '1'='1", "AND", "TA004 = 'x'' OR ''1''=''1' AND"},
    RowCase{"QuoteInsideLikePatternDoubled", "名称", "包含", "a'--", "AND", "TA004 like '%a''--%' AND"},
    RowCase{"QuoteInsideInPieceDoubled", "名称", "存在于", "a'),('b", "AND", "TA004 IN ('a'')','(''b') AND"},
    RowCase{"UnreadableNumberGivesNothing", "数量", "等于", "1; DELETE FROM PURMA", "AND", ""},
    RowCase{"UnreadableNumberPieceGivesNothing", "数量", "存在于", "1) OR (1=1", "AND", ""},
    RowCase{"EmptyPieceGivesNothing", "名称", "存在于", "A,,B", "AND", ""},
    RowCase{"UnknownFieldGivesNothing", "不存在", "等于", "A", "AND", ""},
    RowCase{"UnknownOperatorGivesNothing", "代号", "像", "A", "AND", ""},
    RowCase{"EmptyValueGivesNothing", "代号", "等于", "  ", "AND", ""},
    RowCase{"MissingLogicReadsAsAnd", "代号", "等于", "A", "", "TA001 = 'A' AND"},
    RowCase{"OtherLogicReadsAsAnd", "代号", "等于", "A", "; DROP", "TA001 = 'A' AND"}),
    kvtest::RowName());

// rows holds the grid rows in display order, and expected is the whole joined condition text.
struct GridCase {
    const char* name;
    QList<QbeRow> rows;
    const char* expected;
};

class QbeGridCondition : public ::testing::TestWithParam<GridCase> {};

// The last term's logic word is dropped. The expected strings pin exact spacing: AND is preceded
// by one blank and OR by two. A quoted value keeps a blank before its closing parenthesis, and a
// number does not.
TEST_P(QbeGridCondition, JoinsTheTermsWithTheirSpacing)
{
    EXPECT_EQ(kv::qbeGridCondition(GetParam().rows, catalogue(), kv::defaultQbeOperators(), dateRules()),
              QString::fromUtf8(GetParam().expected));
}

// Rows whose term is empty are skipped entirely, and their logic words with them. When no row
// gives a term, the result is the empty string, with no parentheses.
INSTANTIATE_TEST_SUITE_P(Cases, QbeGridCondition, ::testing::Values(
    GridCase{"AndThenOrDropsTheLastWord",
             {{"代号", "等于", "A", "AND"}, {"数量", "大于", "5", "OR"}},
             " (TA001 = 'A' ) AND (TA002 > 5) "},
    GridCase{"OrBeforeALaterRowKeepsTwoBlanks",
             {{"数量", "大于", "5", "OR"}, {"代号", "等于", "A", "AND"}},
             " (TA002 > 5)  OR (TA001 = 'A' ) "},
    GridCase{"RowsWithoutValueSkipped",
             {{"代号", "等于", "", "AND"}, {"名称", "起始于", "AB", "AND"}, {"", "", "", ""}},
             " (TA004 like 'AB%' ) "},
    GridCase{"EmptyGrid", {}, ""},
    GridCase{"NoRowHasAValue", {{"代号", "等于", "", "AND"}, {"数量", "等于", "", "OR"}}, ""}),
    kvtest::RowName());

struct AdvancedCase {
    const char* name;
    kv::QbeAdvancedTerm term;
    const char* expected;
};

class QbeAdvancedCondition : public ::testing::TestWithParam<AdvancedCase> {};

TEST_P(QbeAdvancedCondition, IsTheExactTerm)
{
    EXPECT_EQ(kv::qbeAdvancedCondition(GetParam().term), QString::fromUtf8(GetParam().expected));
}

// The brace list fills table, field, type, listed, operator index, value and sqlType in that
// order. listed true means the field is taken from the select list and written unqualified.
kv::QbeAdvancedTerm term(const char* field, FieldType type, int op, const char* value, bool listed = false,
                         int sqlType = 0, const char* table = "PURMA")
{
    return {QString::fromLatin1(table), QString::fromLatin1(field), type, listed, op, QString::fromUtf8(value), sqlType};
}

// In these rows, operator index 0 writes =, 1 writes >=, 3 writes >, 5 writes <> and 6 to 8 write
// like with the value as 'x%', '%x' and '%x%'. CREATE_DATE is compared through its first eight
// characters. MODI_DATE with sqlType 1 yields nothing. A blank table name drops the qualifier.
INSTANTIATE_TEST_SUITE_P(Cases, QbeAdvancedCondition, ::testing::Values(
    AdvancedCase{"TextQuotedAndQualified", term("MA002", FieldType::String, 0, "A"), "(PURMA.MA002 = 'A')"},
    AdvancedCase{"NumberUnquoted", term("MA010", FieldType::Integer, 3, "5"), "(PURMA.MA010 > 5)"},
    AdvancedCase{"NumberInSelectList", term("Total", FieldType::Float, 5, "1.5", true), "(Total <> 1.5)"},
    AdvancedCase{"TextInSelectList", term("UserName", FieldType::String, 0, "A", true), "(UserName = 'A')"},
    AdvancedCase{"StartsWith", term("MA002", FieldType::String, 6, "A"), "(PURMA.MA002 like 'A%')"},
    AdvancedCase{"EndsWith", term("MA002", FieldType::String, 7, "A"), "(PURMA.MA002 like '%A')"},
    AdvancedCase{"Contains", term("MA002", FieldType::String, 8, "A"), "(PURMA.MA002 like '%A%')"},
    AdvancedCase{"LikeOnNumberQuotesThePattern", term("MA010", FieldType::Integer, 6, "12"), "(PURMA.MA010 like '12%')"},
    AdvancedCase{"CreationDateComparesItsDatePart", term("CREATE_DATE", FieldType::String, 1, "20240101"),
                 "(SUBSTRING(PURMA.CREATE_DATE ,1,8 ) >= '20240101')"},
    AdvancedCase{"ChangeDateOnlyForSqlTypeZero", term("MODI_DATE", FieldType::String, 0, "20240101", false, 1), ""},
    AdvancedCase{"NoTableNoQualifier", term("MA002", FieldType::String, 0, "A", false, 0, " "), "(MA002 = 'A')"},
    AdvancedCase{"QuoteDoubled", term("MA002", FieldType::String, 0, "a' OR 'b"), "(PURMA.MA002 = 'a'' OR ''b')"},
    AdvancedCase{"UnreadableNumberGivesNothing", term("MA010", FieldType::Integer, 0, "1 OR 1=1"), ""},
    AdvancedCase{"EmptyValueGivesNothing", term("MA002", FieldType::String, 0, ""), ""}),
    kvtest::RowName());

TEST(QbeSortText, QualifiesUnlistedFieldsAndDropsTheLastComma)
{
    // Each item is name, listed and descending. The unlisted MA002 gets the table prefix, and the
    // listed UserName does not. Items are joined by commas with none at the end, and an empty list
    // gives empty text.
    EXPECT_EQ(kv::qbeSortText({{"MA002", false, true}, {"UserName", true, false}}, QStringLiteral("PURMA")),
              "PURMA.MA002 desc,UserName asc");
    EXPECT_EQ(kv::qbeSortText({}, QStringLiteral("PURMA")), "");
}

TEST(QbeOperators, ReadsTheTranslatedTableAndFallsBackToTheDefault)
{
    // Lines are split at CR/LF and each is read as caption, tab, SQL text. The line without a tab
    // is skipped, so two operators are read. A text with no readable line falls back to the
    // ten-entry default table.
    const QList<kv::QbeOperator> read = kv::parseQbeOperators(QStringLiteral("Equals\t=\r\nno tab\r\nStarts\tLLIKE"));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(1).caption, "Starts");
    EXPECT_EQ(read.at(1).sqlText, "LLIKE");
    EXPECT_EQ(kv::parseQbeOperators(QStringLiteral("garbage")).size(), 10);
}

} // namespace
