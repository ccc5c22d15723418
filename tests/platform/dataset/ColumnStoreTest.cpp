// Texts keep every character through the store's UTF-8 arena, and compare in
// code point order.
#include "platform/dataset/ColumnStore.h"
#include "platform/dataset/RowSorter.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// text is what gets stored and readBack is what value() must return for it.
struct TextCase {
    const char* name;
    QString text;
    QString readBack;
};

class TextRoundTripTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRoundTripTest, ReadsBackWhatWasStored)
{
    ColumnStore store;
    store.setColumns({FieldType::String});
    const ColumnStore::Row row = store.appendRow();
    store.setValue(0, row, Variant(GetParam().text));
    // Even an empty QString is stored as a value, not as null.
    EXPECT_FALSE(store.isNull(0, row));
    EXPECT_EQ(store.value(0, row).toString(), GetParam().readBack);
}

// A lone high surrogate has no UTF-8 form, so it reads back as U+FFFD while the following 'x' is
// kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextRoundTripTest,
    ::testing::Values(TextCase{"Empty", QString(), QString()}, TextCase{"Ascii", "S01-a", "S01-a"},
                      TextCase{"TwoByte", QStringLiteral("Ünïcode ©"), QStringLiteral("Ünïcode ©")},
                      TextCase{"Chinese", QStringLiteral("委外供应商"), QStringLiteral("委外供应商")},
                      TextCase{"SurrogatePair", QStringLiteral("a\U0001F600b"), QStringLiteral("a\U0001F600b")},
                      TextCase{"LoneSurrogateBecomesReplacement", QString(QChar(0xD800)) + u'x',
                               QString(QChar(QChar::ReplacementCharacter)) + u'x'}),
    kvtest::RowName());

TEST(ColumnStore, ChangedTextKeepsOtherCellsAndNullsStayApart)
{
    ColumnStore store;
    store.setColumns({FieldType::String, FieldType::Integer});
    for (int index = 0; index < 3; ++index) {
        const ColumnStore::Row row = store.appendRow();
        store.setValue(0, row, Variant(QStringLiteral("v%1").arg(index)));
    }
    // A longer text replaces row 1 without moving or corrupting the bytes of rows 0 and 2.
    store.setValue(0, 1, Variant(QStringLiteral("longer value")));
    store.setValue(0, 2, Variant::null());
    EXPECT_EQ(store.value(0, 0).toString(), QStringLiteral("v0"));
    EXPECT_EQ(store.value(0, 1).toString(), QStringLiteral("longer value"));
    EXPECT_TRUE(store.value(0, 2).isNull());
    // A cell that was never set reads as null. Storing 0 then gives a non-null zero, which is
    // distinct from null.
    EXPECT_TRUE(store.value(1, 0).isNull());
    store.setValue(1, 0, Variant(0));
    EXPECT_FALSE(store.isNull(1, 0));
    EXPECT_EQ(store.value(1, 0).toInt(), 0);
}

TEST(ColumnStore, TextsSortByCodePointWithSurrogatesAfterTheBasicPlane)
{
    ColumnStore store;
    store.setColumns({FieldType::String});
    const QString texts[] = {QStringLiteral("\U0001F600"), QStringLiteral("\uFF21"), QStringLiteral("b"),
                             QStringLiteral("B"), QStringLiteral("北")};
    std::vector<ColumnStore::Row> rows;
    for (const QString& text : texts) {
        rows.push_back(store.appendRow());
        store.setValue(0, rows.back(), Variant(text));
    }
    RowSorter(store, {SortKey{0, false, false}}).sort(rows);
    QStringList sorted;
    for (const ColumnStore::Row row : rows)
        sorted << store.value(0, row).toString();
    // Code point order: B (0x42), b (0x62), 北 (U+5317), Ａ (U+FF21), then 😀 (U+1F600). Comparing
    // UTF-16 units would put the emoji's surrogate 0xD83D before 0xFF21 instead.
    EXPECT_EQ(sorted, QStringList({"B", "b", QStringLiteral("北"), QStringLiteral("\uFF21"), QStringLiteral("\U0001F600")}));
}

} // namespace
} // namespace kv
