// The search over a data set: direction, origin, whole words or part, case, the
// right-trim of cells, the cursor after a miss, and the pending edit.
#include "SearchFixture.h"
#include "conditions/DataSetTextSearch.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

// startRecord is the record number the cursor is set to before searching. found is the expected
// return value, and recordAfter is the record the cursor must be on afterwards.
struct SearchCase {
    const char* name;
    int startRecord;
    const char* text;
    bool caseSensitive;
    bool wholeWordsOnly;
    TSearchDirection direction;
    bool fromBeginning;
    bool found;
    int recordAfter;
};

// Names: 1 "XABCY", 2 "ABC  ", 3 "  abc", 4 "Abc", 5 "华东精密", 6 "abc".
const SearchCase searchCases[] = {
    {"ForwardPartStartsAfterTheCurrentRecord", 1, "abc", false, false, sdForward, false, true, 2},
    {"RepeatingFindsTheNextOccurrence", 2, "abc", false, false, sdForward, false, true, 3},
    {"CaselessPartFindsInsideAWord", 6, "abc", false, false, sdForward, true, true, 1},
    {"WholeWordsSkipsTheLongerCell", 6, "abc", false, true, sdForward, true, true, 2},
    {"WholeWordsMatchesTrailingBlanks", 1, "abc", false, true, sdForward, false, true, 2},
    {"WholeWordsMissesLeadingBlanks", 2, "abc", false, true, sdForward, false, true, 4},
    {"CaseSensitivePart", 1, "abc", true, false, sdForward, false, true, 3},
    {"CaseSensitiveWholeWords", 1, "abc", true, true, sdForward, false, true, 6},
    {"Backward", 6, "abc", false, false, sdBackward, false, true, 4},
    {"BackwardFromTheFirstRecordFindsNothing", 1, "abc", false, false, sdBackward, false, false, 1},
    {"ForwardFromTheLastRecordFindsNothing", 6, "abc", false, false, sdForward, false, false, 6},
    {"FromTheBeginningIncludesTheFirstRecord", 4, "xab", false, false, sdForward, true, true, 1},
    {"BackwardFromTheBeginningStartsAtTheLast", 1, "abc", true, true, sdBackward, true, true, 6},
    {"ChineseText", 1, "东精", false, false, sdForward, false, true, 5},
    {"NotFoundLeavesTheCursor", 3, "zzz", false, false, sdForward, true, false, 3},
    {"EmptyTextNeverMatchesAPart", 1, "", false, false, sdForward, true, false, 1},
    {"TrailingBlankOfTheTextIsKept", 1, "abc ", false, false, sdForward, false, false, 1},
};

class DataSetTextSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(DataSetTextSearchTest, FindsTheRecordOrLeavesTheCursor)
{
    const SearchCase& row = GetParam();
    // A fresh fixture per row holds the six records listed above, so a cursor move in one row
    // cannot affect another.
    SupplierGrid grid;
    // Without fromBeginning, the search starts at the neighbour of this record. From record 1
    // forward, "XABCY" is passed over and record 2 is found. With fromBeginning it starts at the
    // first record, or at the last when going backward.
    grid.dataSet.SetRecNo(row.startRecord);
    TTextSearchOptions options;
    options.text = QString::fromUtf8(row.text);
    options.caseSensitive = row.caseSensitive;
    options.wholeWordsOnly = row.wholeWordsOnly;
    options.direction = row.direction;
    options.fromBeginning = row.fromBeginning;
    // Cells are right-trimmed but not left-trimmed. So in WholeWordsMissesLeadingBlanks, "  abc"
    // (record 3) fails the whole-word test and caseless "Abc" (record 4) is found. With case on as
    // well, records 2 to 5 all fail and record 6 is found.
    EXPECT_EQ(SearchDataSet(grid.dataSet, *grid.dataSet.FieldByName(QStringLiteral("NAME")), options), row.found);
    EXPECT_EQ(grid.dataSet.RecNo(), row.recordAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataSetTextSearchTest, ::testing::ValuesIn(searchCases),
                         kvtest::RowName());

TEST(DataSetTextSearch, SearchesWhatTheGridShowsAndPostsThePendingEditFirst)
{
    SupplierGrid grid;
    TField* name = grid.dataSet.FieldByName(QStringLiteral("NAME"));
    // The displayed text wraps the stored value in angle brackets, and the search must compare
    // against that displayed form.
    name->OnGetText = [](TField& field, QString& text, bool) { text = QStringLiteral("<%1>").arg(field.AsString()); };
    grid.dataSet.SetRecNo(3);
    // The record is left in edit state with an unposted value. The search must post it first, or
    // record 3 would still hold its old name.
    grid.dataSet.Edit();
    name->SetAsString(QStringLiteral("新名称"));
    TTextSearchOptions options;
    options.text = QStringLiteral("<新名称>");
    options.wholeWordsOnly = true;
    options.fromBeginning = true;
    EXPECT_TRUE(SearchDataSet(grid.dataSet, *name, options));
    // The stored value is still the unbracketed name, so the displayed text is only compared and
    // never written back.
    EXPECT_EQ(grid.dataSet.RecNo(), 3);
    EXPECT_EQ(grid.dataSet.State(), dsBrowse);
    EXPECT_EQ(name->AsString(), QStringLiteral("新名称"));
}

TEST(DataSetTextSearch, ScrollsOnceToTheRecordFoundAndNotAtAllOnAMiss)
{
    SupplierGrid grid;
    int scrolls = 0;
    // Counts AfterScroll events to show how often the cursor lands on a record.
    grid.dataSet.AfterScroll = [&scrolls](TClientDataSet&) { ++scrolls; };
    TTextSearchOptions options;
    options.text = QStringLiteral("华东");
    // The fresh fixture's cursor is not moved before the search, and 华东 first appears in record 5.
    // The hit fires exactly one scroll.
    EXPECT_TRUE(SearchDataSet(grid.dataSet, *grid.dataSet.FieldByName(QStringLiteral("NAME")), options));
    EXPECT_EQ(scrolls, 1);
    options.text = QStringLiteral("zzz");
    // The miss leaves the count at one, so a failed search fires no AfterScroll at all.
    EXPECT_FALSE(SearchDataSet(grid.dataSet, *grid.dataSet.FieldByName(QStringLiteral("NAME")), options));
    EXPECT_EQ(scrolls, 1);
}

TEST(DataSetTextSearch, WholeWordsWithAnEmptyTextFindsABlankCell)
{
    SupplierGrid grid;
    grid.dataSet.Last();
    grid.dataSet.Append();
    // A blank-only name is appended as record 7. Right-trimmed, it becomes empty, which an empty
    // whole-word text matches. EmptyTextNeverMatchesAPart shows that the part search never matches
    // this way.
    grid.dataSet.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("   "));
    grid.dataSet.Post();
    grid.dataSet.First();
    TTextSearchOptions options;
    options.wholeWordsOnly = true;
    EXPECT_TRUE(SearchDataSet(grid.dataSet, *grid.dataSet.FieldByName(QStringLiteral("NAME")), options));
    EXPECT_EQ(grid.dataSet.RecNo(), 7);
}

} // namespace
