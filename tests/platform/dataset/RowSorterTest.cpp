// A one-key sort (a click on a grid title) takes fast roads by the column's kind:
// a radix sort of numbers, dates and booleans, texts that repeat by the rank of
// their value, other texts by comparison. Each must give the very order the
// general comparison gives: nulls first ascending and last descending, equal
// values in their former order, -0 equal to +0, case ignored on request.
#include "platform/dataset/ColumnStore.h"
#include "platform/dataset/RowSorter.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <limits>

namespace kv {
namespace {

struct SortCase {
    const char* name;
    FieldType type;
    std::vector<Variant> values;   // one row each; Null stays null
    bool descending = false;
    bool caseInsensitive = false;
};

std::vector<Variant> manyTexts(int distinct, int repeats)
{
    std::vector<Variant> values;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (int index = distinct - 1; index >= 0; --index)
            values.emplace_back(QStringLiteral("%1%2").arg(index % 2 ? u'a' : u'A').arg(index * 7 % distinct));
    }
    values.emplace_back(Variant::null());
    return values;
}

const Variant null = Variant::null();

Variant day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0));
}

const SortCase cases[] = {
    {"IntegersAscending", FieldType::Integer, {3, -1, null, 3, 0, -7, 2147483647, -2147483647 - 1, -1}},
    {"IntegersDescending", FieldType::Integer, {3, -1, null, 3, 0, -7, 2147483647, -2147483647 - 1, -1}, true},
    {"LargeIntegersAtTheirLimits", FieldType::LargeInt,
     {Variant(std::numeric_limits<std::int64_t>::max()), Variant(std::int64_t(-5)), null,
      Variant(std::numeric_limits<std::int64_t>::min()), Variant(std::int64_t(0)), Variant(std::int64_t(-5))}},
    {"FloatsWithSignedZeros", FieldType::Float, {1.5, -0.0, null, 0.0, -2.25, 1e300, -1e-300, 0.0, -0.0, 1.5}},
    {"FloatsDescending", FieldType::Float, {1.5, -0.0, null, 0.0, -2.25, 1e300, -1e-300, 0.0, -0.0, 1.5}, true},
    {"Booleans", FieldType::Boolean, {true, false, null, true, false}},
    {"Dates", FieldType::Date,
     {day(2024, 1, 2), day(1899, 12, 30), null, day(2024, 1, 2), day(1601, 1, 1), day(2100, 12, 31)}},
    {"RepeatedCodes", FieldType::String, {"S02", "S01", null, "S02", "", "S10", "S01", "s01"}},
    {"RepeatedCodesDescending", FieldType::String, {"S02", "S01", null, "S02", "", "S10", "S01", "s01"}, true},
    {"RepeatedCodesWithoutCase", FieldType::String, {"S02", "s01", null, "S01", "s02", "S01", "b"}, false, true},
    {"MostlyDistinctTexts", FieldType::String, manyTexts(40, 1)},
    {"MostlyDistinctTextsWithoutCaseDescending", FieldType::String, manyTexts(40, 1), true, true},
    {"ManyRepeatsOfManyCodes", FieldType::String, manyTexts(20, 30), false, true},
};

class OneKeySortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(OneKeySortTest, GivesTheOrderOfTheGeneralComparison)
{
    const SortCase& sortCase = GetParam();
    ColumnStore store;
    store.setColumns({sortCase.type});
    for (const Variant& value : sortCase.values)
        store.setValue(0, store.appendRow(), value);
    // Not every row, and not in row order: a filtered, already sorted view.
    std::vector<ColumnStore::Row> rows;
    for (ColumnStore::Row row = store.rowCount(); row-- > 0;) {
        if (row != 1)
            rows.push_back(row);
    }
    std::vector<ColumnStore::Row> expected = rows;
    const SortKey key{0, sortCase.descending, sortCase.caseInsensitive};
    const RowSorter general(store, {key, key});   // two keys take the general comparison
    std::stable_sort(expected.begin(), expected.end(),
                     [&general](ColumnStore::Row left, ColumnStore::Row right) { return general.compare(left, right) < 0; });

    RowSorter(store, {key}).sort(rows);

    EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OneKeySortTest, ::testing::ValuesIn(cases), kvtest::RowName());

} // namespace
} // namespace kv
