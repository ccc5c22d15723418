// The exact text of range and list conditions: spacing, quoting, the array
// forms the callers pass, and how parts accumulate into a WHERE text.
#include "conditions/ConditionText.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

using kv::Variant;

namespace {

Variant oneBased(const char* from, const char* to)
{
    // Builds the one-based form of a range: element zero is a null placeholder, element one is the
    // lower bound and element two the upper bound. Rows that use it pass oneBased true, so element
    // zero is never read.
    return Variant::arrayOf({Variant(), Variant(from), Variant(to)});
}

// Each row gives the values and array form passed in, the WHERE text before the call, and the
// exact part and WHERE text expected after it.
struct RangeCase {
    const char* name;
    Variant values;
    bool oneBased;
    // In the rows below, 1 writes each bound quoted and untrimmed. 2 and 3 write the bounds
    // unquoted after trimming, so " 1 " becomes 1.
    int mode;
    const char* whereBefore;
    const char* expectedPart;
    const char* expectedWhere;
};

class RangeCondition : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeCondition, WritesTheExactPart)
{
    const RangeCase& row = GetParam();
    QString where = QString::fromUtf8(row.whereBefore);
    // The part starts as "stale", so every row proves the call overwrites it.
    // NothingLeavesWhereAlone shows it is set to empty when neither bound has a value.
    QString part = QStringLiteral("stale");
    kv::AddRangeCondition(where, QStringLiteral("F"), row.values, part, row.oneBased, row.mode);
    EXPECT_EQ(part, QString::fromUtf8(row.expectedPart));
    EXPECT_EQ(where, QString::fromUtf8(row.expectedWhere));
}

// Element zero is itself an array and is read zero-based. UnreadableElementIsEmpty shows it counts
// as an empty lower bound, so only the upper bound 'B' is written, with the IS NULL alternative.
const Variant unreadable = Variant::arrayOf({Variant::arrayOf({Variant("x")}), Variant("B")});

// The spacing is exact. Between and equality parts have a blank at each end. A from-only part ends
// at its closing parenthesis. A to-only part adds "OR F IS NULL " so rows without a value also
// pass. An empty WHERE becomes "Where " plus the part, which gives two blanks. A non-empty one
// gets " and " plus the part. Example: "Where  (G='1') " becomes "Where  (G='1')  and  (F Between
// 'A' and 'B') ".
INSTANTIATE_TEST_SUITE_P(Cases, RangeCondition, ::testing::Values(
    RangeCase{"TextBoth", oneBased("A", "B"), true, 1, "", " (F Between 'A' and 'B') ",
              "Where  (F Between 'A' and 'B') "},
    RangeCase{"TextEqual", oneBased("A", "A"), true, 1, "", " (F='A') ", "Where  (F='A') "},
    RangeCase{"TextFromOnlyTwoBlanksAfterWhere", oneBased("20240101", ""), true, 1, "", " (F>= '20240101')",
              "Where  (F>= '20240101')"},
    RangeCase{"TextToOnlyAcceptsNull", oneBased("", "B"), true, 1, "", " (F<= 'B' OR F IS NULL )",
              "Where  (F<= 'B' OR F IS NULL )"},
    RangeCase{"NothingLeavesWhereAlone", oneBased("", ""), true, 1, "X", "", "X"},
    RangeCase{"AppendedWithAnd", oneBased("A", "B"), true, 1, "Where  (G='1') ", " (F Between 'A' and 'B') ",
              "Where  (G='1')  and  (F Between 'A' and 'B') "},
    RangeCase{"QuotesDoubled", oneBased("O'Neil", "Z'"), true, 1, "", " (F Between 'O''Neil' and 'Z''') ",
              "Where  (F Between 'O''Neil' and 'Z''') "},
    RangeCase{"TextNotTrimmed", oneBased(" A", "B "), true, 1, "", " (F Between ' A' and 'B ') ",
              "Where  (F Between ' A' and 'B ') "},
    RangeCase{"NumberBoth", oneBased(" 1 ", "9"), true, 2, "", " (F Between 1 and 9) ", "Where  (F Between 1 and 9) "},
    RangeCase{"NumberEqualAfterTrim", oneBased("5 ", " 5"), true, 3, "", " (F=5) ", "Where  (F=5) "},
    RangeCase{"NumberFromOnlyNoBlank", oneBased("5", ""), true, 2, "", " (F>=5)", "Where  (F>=5)"},
    RangeCase{"NumberToOnlyNoBlank", oneBased("", "7"), true, 3, "", " (F<=7 OR F IS NULL )",
              "Where  (F<=7 OR F IS NULL )"},
    RangeCase{"ZeroBasedArray", Variant::arrayOf({Variant("A"), Variant("B")}), false, 1, "",
              " (F Between 'A' and 'B') ", "Where  (F Between 'A' and 'B') "},
    RangeCase{"OneBasedSkipsElementZero", Variant::arrayOf({Variant("Z"), Variant("A")}), true, 1, "",
              " (F>= 'A')", "Where  (F>= 'A')"},
    RangeCase{"SingleValueIsFrom", Variant("A"), false, 1, "", " (F>= 'A')", "Where  (F>= 'A')"},
    RangeCase{"NullIsEmpty", Variant::null(), false, 1, "", "", ""},
    RangeCase{"NumberElementsRead", Variant::arrayOf({Variant(), Variant(3), Variant(4.5)}), true, 2, "",
              " (F Between 3 and 4.5) ", "Where  (F Between 3 and 4.5) "},
    RangeCase{"UnreadableElementIsEmpty", unreadable, false, 1, "", " (F<= 'B' OR F IS NULL )",
              "Where  (F<= 'B' OR F IS NULL )"}),
    kvtest::RowName());

// Same shape as RangeCase, without the array-form flag or mode. The list form is always read from
// element one.
struct ListCase {
    const char* name;
    Variant values;
    const char* whereBefore;
    const char* expectedPart;
    const char* expectedWhere;
};

class InListCondition : public ::testing::TestWithParam<ListCase> {};

TEST_P(InListCondition, WritesTheExactPart)
{
    const ListCase& row = GetParam();
    QString where = QString::fromUtf8(row.whereBefore);
    // The "stale" start shows NoValueNoPart empties the part rather than keeping the old text.
    QString part = QStringLiteral("stale");
    kv::AddInListCondition(where, QStringLiteral("F"), row.values, part);
    EXPECT_EQ(part, QString::fromUtf8(row.expectedPart));
    EXPECT_EQ(where, QString::fromUtf8(row.expectedWhere));
}

// Element zero is skipped, and empty strings and nulls are left out. A nested array contributes
// only its first element. A single non-array value is the only item. Items are joined by ", ". The
// WHERE prefix here is "Where " with one blank, and the join is " and ". When no item remains, the
// WHERE text is unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, InListCondition, ::testing::Values(
    ListCase{"OneBasedAppended", Variant::arrayOf({Variant(), Variant("A"), Variant("B")}), "Where X", "(F IN ('A', 'B'))",
             "Where X and (F IN ('A', 'B'))"},
    ListCase{"StartsWhere", Variant::arrayOf({Variant(), Variant("A")}), "", "(F IN ('A'))", "Where (F IN ('A'))"},
    ListCase{"ElementZeroNotRead", Variant::arrayOf({Variant("Z"), Variant("A")}), "", "(F IN ('A'))",
             "Where (F IN ('A'))"},
    ListCase{"EmptyValuesLeftOut", Variant::arrayOf({Variant(), Variant(""), Variant("B"), Variant::null()}), "",
             "(F IN ('B'))", "Where (F IN ('B'))"},
    ListCase{"NestedArrayGivesItsFirst",
             Variant::arrayOf({Variant(), Variant::arrayOf({Variant("A"), Variant("x")}), Variant("B")}), "",
             "(F IN ('A', 'B'))", "Where (F IN ('A', 'B'))"},
    ListCase{"SingleValue", Variant("A"), "", "(F IN ('A'))", "Where (F IN ('A'))"},
    ListCase{"QuotesDoubled", Variant::arrayOf({Variant(), Variant("A') OR ('1'='1")}), "",
             "(F IN ('A'') OR (''1''=''1'))", "Where (F IN ('A'') OR (''1''=''1'))"},
    ListCase{"NoValueNoPart", Variant::arrayOf({Variant(), Variant("")}), "Where X", "", "Where X"}),
    kvtest::RowName());

// Each row gives the text searched, the word sought and whether a bounded occurrence must be
// found.
struct WordCase {
    const char* name;
    const char* text;
    const char* word;
    bool expected;
};

class WholeWord : public ::testing::TestWithParam<WordCase> {};

// Commas, blanks, CR/LF and the ends of the text count as boundaries, and a dot does not. In
// "TA0021,TA002" the first hit is part of a longer word, but the later bounded one still makes the
// result true. An empty word is false.
TEST_P(WholeWord, NeedsABoundaryOnEachSide)
{
    EXPECT_EQ(kv::isWholeWord(QString::fromUtf8(GetParam().text), QString::fromUtf8(GetParam().word)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeWord, ::testing::Values(
    WordCase{"WholeText", "TA001", "TA001", true},
    WordCase{"BetweenCommas", "TA001,TA002,TA003", "TA002", true},
    WordCase{"AfterBlankAtEnd", "select TA002", "TA002", true},
    WordCase{"AroundLineBreaks", "TA001\r\nTA002\r\n", "TA002", true},
    WordCase{"PrefixOfLonger", "TA0021,TA003", "TA002", false},
    WordCase{"SuffixOfLonger", "XTA002", "TA002", false},
    WordCase{"QualifiedIsNotBare", "A.TA002", "TA002", false},
    WordCase{"SecondOccurrenceCounts", "TA0021,TA002", "TA002", true},
    WordCase{"Missing", "TA001", "TA002", false},
    WordCase{"EmptyWord", "TA001", "", false}),
    kvtest::RowName());

} // namespace
