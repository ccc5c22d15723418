// The rules behind the base data module, case by case: the change counter a
// stamp writes, cutting text to a column's byte size, the select lists and joins
// read from the server's statements, column limits, number patterns and typed
// numbers, and whole-word matches in the field lists.
#include "framework/data/AuditFields.h"
#include "framework/data/NumberFieldRules.h"
#include "framework/data/SelectLists.h"

#include <gtest/gtest.h>

namespace {

struct FlagCase {
    const char* name;
    QString flagText;
    bool inserting;
    // Empty means the record is left as it is.
    std::optional<int> stamped;
};

TEST(TdmBaseRules, ChangeCounterOfAStamp)
{
    const FlagCase cases[] = {
        {"NewRecordWithEmptyFlag", "", true, -1},
        {"NewRecordWithCopiedFlag", "12", true, -1},
        {"EditOfNewRecordOnServer", "0", false, -1},
        {"EditOfSeventhChange", "7", false, -8},
        {"EditAtTheTopWrapsToZero", "999", false, 0},
        {"FlagWithDecimalsFromFloatColumn", "5.0", false, -6},
        {"TextThatIsNoNumberCountsAsZero", "abc", false, -1},
        {"AlreadyStampedInThisRound", "-8", false, std::nullopt},
        {"AlreadyStampedNewRecord", "-1", true, std::nullopt},
    };
    for (const FlagCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kv::stampedFlag(kv::flagValue(row.flagText), row.inserting), row.stamped);
    }
}

struct CutCase {
    const char* name;
    QString text;
    int size;
    QString expected;
};

TEST(TdmBaseRules, TextCutToColumnBytes)
{
    const CutCase cases[] = {
        {"FitsAsItIs", "DS", 10, "DS"},
        {"AsciiCut", "ABCDEFG", 4, "ABCD"},
        {"ChineseCountsTwoBytes", "委外供应商", 6, "委外供"},
        {"HalfCharacterLeftOut", "委外供应商", 5, "委外"},
        {"MixedCutBeforeSplit", "A委外", 4, "A委"},
        {"NoSizeNoLimit", "委外供应商", 0, "委外供应商"},
    };
    for (const CutCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kv::cutToByteSize(row.text, row.size), row.expected);
    }
}

TEST(TdmBaseRules, MainSelectList)
{
    const struct {
        const char* name;
        QString statement;
        QString expected;
    } cases[] = {
        {"FirstItemDroppedAndAsRemoved", "select MA001, MA002 as Name,NA003 from PURMA left join CMSNA on NA001=MA055",
         "MA002 NAME,NA003"},
        {"NoFromKeepsTheWholeRest", "SELECT MA001,MA002", "MA002"},
        {"OneItemLeavesNothing", "SELECT MA001 FROM PURMA", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kv::parseMainSelectList(row.statement), row.expected);
    }
}

TEST(TdmBaseRules, DetailSelectListAndJoins)
{
    const struct {
        const char* name;
        QString statement;
        QString list;
        QString joins;
    } cases[] = {
        {"LeftJoinUpToWhere",
         "SELECT TD001,TD002 AS Seq,MB002 FROM MOCTD Left Join INVMB on MB001=TD004 WHERE TD001='A'",
         "TD002 SEQ,MB002", " Left Join INVMB on MB001=TD004 "},
        {"OnlyARightJoinStartsAtRight", "SELECT TD001,TD002 FROM MOCTD right join X on X.A=TD001",
         "TD002", " right join X on X.A=TD001"},
        {"EarliestKeywordWins", "SELECT A,B FROM T INNER JOIN U ON U.A=T.A LEFT JOIN V ON V.A=T.A",
         "B", " INNER JOIN U ON U.A=T.A LEFT JOIN V ON V.A=T.A"},
        {"FromInsideParenthesesIsSkipped", "SELECT A,(SELECT MAX(X) FROM Y) AS M FROM T LEFT JOIN U ON 1=1",
         "(SELECT MAX(X) FROM Y) M", " LEFT JOIN U ON 1=1"},
        {"NoJoinNoJoins", "SELECT A,B FROM T WHERE A=1", "B", ""},
        {"JoinsKeepTheServersChineseText", "SELECT A,B FROM T LEFT JOIN U ON U.名称='委外' WHERE 1=1", "B",
         " LEFT JOIN U ON U.名称='委外' "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const kv::DetailSelect detail = kv::parseDetailSelect(row.statement);
        EXPECT_EQ(detail.selectList, row.list);
        EXPECT_EQ(detail.joins, row.joins);
    }
}

TEST(TdmBaseRules, ColumnLimit)
{
    const struct {
        const char* name;
        int digits;
        int scale;
        int fieldDecimals;
        std::optional<QString> limit;
    } cases[] = {
        {"FieldKeepsAllDecimals", 5, 2, 2, "999.99"},
        {"FieldDecimalsUnknown", 5, 2, -1, "999.99"},
        {"FieldKeepsMoreThanColumn", 5, 2, 4, "999.99"},
        {"FieldKeepsFewer", 16, 4, 2, "999999999999.99"},
        {"FieldKeepsNone", 6, 2, 0, "9999"},
        {"ColumnWithoutDecimals", 3, 0, 2, "999"},
        {"NoWholeDigitsNoCheck", 2, 2, 2, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kv::columnLimitText(row.digits, row.scale, row.fieldDecimals), row.limit);
    }
}

TEST(TdmBaseRules, NumberPatterns)
{
    const struct {
        const char* name;
        int decimals;
        bool thousands;
        bool autoZero;
        QString display;
        QString edit;
    } cases[] = {
        {"ThousandsAndZeros", 2, true, true, "#,##0.00", "##0.##"},
        {"ThousandsNoZeros", 2, true, false, "#,##0.##", "##0.##"},
        {"PlainWithZeros", 3, false, true, "###0.000", "##0.###"},
        {"NoDecimalsNoPoint", 0, true, true, "#,##0", "##0"},
        {"UnknownDecimals", -1, true, true, "", "##0.#######"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kv::numberDisplayPattern(row.decimals, row.thousands, row.autoZero), row.display);
        EXPECT_EQ(kv::numberEditPattern(row.decimals), row.edit);
    }
}

TEST(TdmBaseRules, TypedNumbers)
{
    const struct {
        const char* name;
        QString text;
        std::optional<double> value;
    } cases[] = {
        {"BlankIsZero", "  ", 0.0},       {"CommasDropped", "1,234", 1234.0}, {"Negative", "-12.5", -12.5},
        {"NotANumber", "12a", std::nullopt}, {"OnlyCommas", ",,", 0.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kv::readTypedNumber(row.text), row.value);
    }
}

TEST(TdmBaseRules, WholeWordMatches)
{
    const struct {
        const char* name;
        QString list;
        QString field;
        bool found;
    } cases[] = {
        {"AfterColon", "cdsMain:MA010,MA011", "MA010", true},
        {"LastOfList", "cdsMain:MA010,MA011", "MA011", true},
        {"PrefixIsNoMatch", "cdsMain:MA0100", "MA010", false},
        {"SuffixIsNoMatch", "cdsMain:XMA010", "MA010", false},
        {"LineBreaksBound", "TA029\nTA030", "TA030", true},
        {"BlanksAndSemicolons", "cdsMain: MA010 ;cdsBody:TD008", "MA010", true},
        {"SecondOccurrenceMatches", "cdsMain:MA0101,MA010", "MA010", true},
        {"CaseIgnored", "cdsMain:ma010", "MA010", true},
        {"EmptyNameNeverMatches", "cdsMain:MA010", "", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kv::containsWholeWord(row.list, row.field), row.found);
    }
}

} // namespace
