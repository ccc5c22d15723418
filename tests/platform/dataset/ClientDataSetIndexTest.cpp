// Ordering by index field names and named indexes, bookmarks, Locate and Lookup.
#include "DataSetFixture.h"
#include "support/RowNames.h"

namespace kv::test {
namespace {

// Opens the fixture's dataset before each index test, so rows start in fetched order S01 to S05.
class IndexTest : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        dataSet.Open();
    }
};

// codes holds the expected CODE order after sorting, joined with commas.
struct OrderCase {
    const char* name;
    std::function<void(TClientDataSet&)> order;
    const char* codes;
};

class OrderTest : public IndexTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderTest, SortsTheRecords)
{
    GetParam().order(dataSet);
    EXPECT_EQ(codes().join(u','), QString::fromLatin1(GetParam().codes));
}

// Names separated by semicolons sort by several fields, with earlier fields taking priority.
void byNames(TClientDataSet& set, const char* names)
{
    set.SetIndexFieldNames(QString::fromLatin1(names));
}

// Each call adds a definition named "idx" and activates it. DescFields lists the fields sorted
// descending and CaseInsFields lists the fields compared without case.
void byIndex(TClientDataSet& set, const char* fields, const char* descending, TIndexOptions options,
             const char* caseInsensitive = "")
{
    TIndexDef& definition = set.IndexDefs().Add(QStringLiteral("idx"), QString::fromLatin1(fields), options);
    definition.DescFields = QString::fromLatin1(descending);
    definition.CaseInsFields = QString::fromLatin1(caseInsensitive);
    set.SetIndexName(QStringLiteral("idx"));
}

// QTY: S01 5, S02 3, S03 5, S04 1, S05 null. NAME: 北方, beta, Alpha, 东方, alpha.
// PRICE: 2.5, 10, null, 7.25, 0.5. DAY: 3, 1, 2, null, 5.
const OrderCase orderCases[] = {
    {"FetchedOrder", [](TClientDataSet&) {}, "S01,S02,S03,S04,S05"},
    {"IntegerAscendingNullsFirstEqualKeepOrder", [](TClientDataSet& set) { byNames(set, "QTY"); }, "S05,S04,S02,S01,S03"},
    {"FloatAscending", [](TClientDataSet& set) { byNames(set, "PRICE"); }, "S03,S05,S01,S04,S02"},
    {"DateAscending", [](TClientDataSet& set) { byNames(set, "DAY"); }, "S04,S02,S03,S01,S05"},
    {"TextByCodePoints", [](TClientDataSet& set) { byNames(set, "NAME"); }, "S03,S05,S02,S04,S01"},
    {"TwoFields", [](TClientDataSet& set) { byNames(set, "QTY;NAME"); }, "S05,S04,S02,S03,S01"},
    {"SecondFieldBreaksTies", [](TClientDataSet& set) { byNames(set, "OK;PRICE"); }, "S04,S02,S03,S05,S01"},
    {"NamedIndexDescendingOption", [](TClientDataSet& set) { byIndex(set, "QTY", "", ixDescending); },
     "S01,S03,S02,S04,S05"},
    {"NamedIndexDescendingField", [](TClientDataSet& set) { byIndex(set, "OK;QTY", "QTY", 0); },
     "S02,S04,S01,S03,S05"},
    {"NamedIndexDescendingCaseSensitive", [](TClientDataSet& set) { byIndex(set, "NAME", "", ixDescending); },
     "S01,S04,S02,S05,S03"},
    {"NamedIndexDescendingCaseInsensitive",
     [](TClientDataSet& set) { byIndex(set, "NAME", "", ixDescending | ixCaseInsensitive); }, "S01,S04,S02,S03,S05"},
    {"NamedIndexCaseInsensitiveField", [](TClientDataSet& set) { byIndex(set, "NAME", "NAME", 0, "NAME"); },
     "S01,S04,S02,S03,S05"},
    {"ClearingRestoresFetchedOrder",
     [](TClientDataSet& set) {
         byNames(set, "PRICE");
         byNames(set, "");
     },
     "S01,S02,S03,S04,S05"},
    {"IndexNameReplacesFieldNames",
     [](TClientDataSet& set) {
         byNames(set, "PRICE");
         byIndex(set, "DAY", "DAY", 0);
     },
     "S05,S01,S03,S02,S04"},
};

INSTANTIATE_TEST_SUITE_P(Indexes, OrderTest, ::testing::ValuesIn(orderCases),
                         kvtest::RowName());

// The PRICE sort toggles from ascending field names, to a descending named index, and back. Field
// names and index name exclude each other: setting one leaves the other empty.
TEST_F(IndexTest, ClickingATitleThreeTimesSortsAscendingDescendingAscending)
{
    dataSet.SetIndexFieldNames(QStringLiteral("PRICE"));
    EXPECT_FALSE(dataSet.IndexDescending());
    TIndexDef& definition = dataSet.IndexDefs().Add(QStringLiteral("PRICE"), QStringLiteral("PRICE"), ixDescending);
    definition.DescFields = QStringLiteral("PRICE");
    dataSet.SetIndexFieldNames(QString());
    dataSet.SetIndexName(QStringLiteral("PRICE"));
    EXPECT_TRUE(dataSet.IndexDescending());
    EXPECT_EQ(codes().join(u','), QStringLiteral("S02,S04,S01,S05,S03"));
    dataSet.SetIndexName(QString());
    dataSet.SetIndexFieldNames(QStringLiteral("PRICE"));
    EXPECT_EQ(dataSet.IndexFieldNames(), QStringLiteral("PRICE"));
    EXPECT_EQ(dataSet.IndexName(), QString());
    EXPECT_EQ(codes().join(u','), QStringLiteral("S03,S05,S01,S04,S02"));
}

// Re-sorting keeps the same current record but changes its position. S02 becomes 3rd by NAME
// (after Alpha and alpha) and 5th by PRICE (null, 0.5, 2.5, 7.25, 10). A bookmark still finds it
// under a different order until the record is deleted.
TEST_F(IndexTest, SortingKeepsTheCurrentRecordAndBookmarks)
{
    dataSet.SetRecNo(2);
    const TBookmark mark = dataSet.GetBookmark();
    dataSet.SetIndexFieldNames(QStringLiteral("NAME"));
    EXPECT_EQ(code(), QStringLiteral("S02"));
    EXPECT_EQ(dataSet.RecNo(), 3);
    dataSet.First();
    dataSet.SetIndexFieldNames(QStringLiteral("PRICE"));
    dataSet.GotoBookmark(mark);
    EXPECT_EQ(code(), QStringLiteral("S02"));
    EXPECT_EQ(dataSet.RecNo(), 5);
    dataSet.Delete();
    EXPECT_FALSE(dataSet.BookmarkValid(mark));
    EXPECT_EQ(errorOf([&] { dataSet.GotoBookmark(mark); }), QStringLiteral("cdsMain: Record not found"));
}

// Posting moves a record to its sorted place and the cursor follows it. S025 lands 3rd, between
// S02 and S03, and S01 renamed S99 moves to 6th.
TEST_F(IndexTest, PostedRecordsTakeTheirPlaceInTheIndex)
{
    dataSet.SetIndexFieldNames(QStringLiteral("CODE"));
    dataSet.Append();
    dataSet.FieldByName(QStringLiteral("CODE"))->SetAsString(QStringLiteral("S025"));
    dataSet.Post();
    EXPECT_EQ(dataSet.RecNo(), 3);
    dataSet.First();
    dataSet.Edit();
    dataSet.FieldByName(QStringLiteral("CODE"))->SetAsString(QStringLiteral("S99"));
    dataSet.Post();
    EXPECT_EQ(dataSet.RecNo(), 6);
    EXPECT_EQ(codes().join(u','), QStringLiteral("S02,S025,S03,S04,S05,S99"));
}

// A refused index change applies nothing: the field names stay empty and the fetched order is
// untouched, even though QTY came before the unknown field.
TEST_F(IndexTest, UnknownIndexesAndFieldsAreRefused)
{
    EXPECT_EQ(errorOf([&] { dataSet.SetIndexName(QStringLiteral("none")); }), QStringLiteral("cdsMain: Index 'none' not found"));
    EXPECT_EQ(errorOf([&] { dataSet.SetIndexFieldNames(QStringLiteral("QTY;NOPE")); }),
              QStringLiteral("cdsMain: Field 'NOPE' not found"));
    EXPECT_EQ(dataSet.IndexFieldNames(), QString());
    EXPECT_EQ(codes().join(u','), QStringLiteral("S01,S02,S03,S04,S05"));
}

// values holds one value per field, or an array for several fields. options set case and prefix
// matching.
struct LocateCase {
    const char* name;
    const char* fields;
    Variant values;
    TLocateOptions options;
    const char* found;   // "" when nothing is found
};

class LocateTest : public IndexTest, public ::testing::WithParamInterface<LocateCase> {};

// The search starts on record 4, so a failed Locate is seen as the cursor still on S04. A
// successful one stops on the first match in the current order.
TEST_P(LocateTest, FindsTheFirstMatchingRecordOrStays)
{
    const LocateCase& row = GetParam();
    dataSet.SetRecNo(4);
    const bool found = dataSet.Locate(QString::fromLatin1(row.fields), row.values, row.options);
    EXPECT_EQ(found, *row.found != 0);
    EXPECT_EQ(code(), *row.found ? QString::fromLatin1(row.found) : QStringLiteral("S04"));
}

// Exact matching is case-sensitive by default, so "alpha" finds S05 and not S03. A value given as
// text is converted to the field's type ("3" finds QTY 3). A null value matches a null field.
const LocateCase locateCases[] = {
    {"ExactText", "NAME", Variant("alpha"), 0, "S05"},
    {"TextIgnoringCase", "NAME", Variant("ALPHA"), loCaseInsensitive, "S03"},
    {"TextPrefix", "NAME", Variant("Al"), loPartialKey, "S03"},
    {"TextPrefixIgnoringCase", "NAME", Variant("AL"), loPartialKey | loCaseInsensitive, "S03"},
    {"ChineseText", "NAME", Variant("东方"), 0, "S04"},
    {"Integer", "QTY", Variant(5), 0, "S01"},
    {"IntegerGivenAsText", "QTY", Variant("3"), 0, "S02"},
    {"Float", "PRICE", Variant(7.25), 0, "S04"},
    {"Null", "PRICE", Variant::null(), 0, "S03"},
    {"TwoFields", "QTY;OK", Variant::arrayOf({5, true}), 0, "S01"},
    {"TwoFieldsSecondDecides", "QTY;NAME", Variant::arrayOf({5, "Alpha"}), 0, "S03"},
    {"NoMatch", "NAME", Variant("gamma"), 0, ""},
    {"CaseMattersByDefault", "NAME", Variant("ALPHA"), 0, ""},
    {"PrefixIsNotExact", "NAME", Variant("Al"), 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Locate, LocateTest, ::testing::ValuesIn(locateCases),
                         kvtest::RowName());

// With packets of 2, only S01 and S02 are loaded at open. Lookup still finds S05 and returns its
// NAME and QTY as an array, with QTY null. Lookup leaves the cursor on S01, returns null for no
// match, and Locate reaching S05 leaves all 5 records loaded.
TEST_F(IndexTest, LocateFetchesOnDemandAndLookupDoesNotMove)
{
    dataSet.Close();
    dataSet.SetPacketRecords(2);
    dataSet.Open();
    const Variant found = dataSet.Lookup(QStringLiteral("CODE"), Variant("S05"), QStringLiteral("NAME;QTY"));
    ASSERT_EQ(found.elementCount(), 2);
    EXPECT_EQ(found.at(0).toString(), QStringLiteral("alpha"));
    EXPECT_TRUE(found.at(1).isNull());
    EXPECT_EQ(code(), QStringLiteral("S01"));
    EXPECT_TRUE(dataSet.Lookup(QStringLiteral("CODE"), Variant("S77"), QStringLiteral("NAME")).isNull());
    EXPECT_TRUE(dataSet.Locate(QStringLiteral("CODE"), Variant("S05")));
    EXPECT_EQ(dataSet.RecordCount(), 5);
}

// FindKey needs an active index and matches its values against the index fields in order. A key of
// 2 matches no QTY.
TEST_F(IndexTest, FindKeySearchesTheActiveIndex)
{
    EXPECT_EQ(errorOf([&] { dataSet.FindKey({Variant("x")}); }), QStringLiteral("cdsMain: No index currently active"));
    dataSet.IndexDefs().Add(QStringLiteral("Index1"), QStringLiteral("QTY;NAME"));
    dataSet.SetIndexName(QStringLiteral("Index1"));
    EXPECT_TRUE(dataSet.FindKey({Variant(5), Variant("Alpha")}));
    EXPECT_EQ(code(), QStringLiteral("S03"));
    EXPECT_FALSE(dataSet.FindKey({Variant(2)}));
}

} // namespace
} // namespace kv::test
