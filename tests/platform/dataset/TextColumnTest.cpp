// A text column stores repeated texts once and switches to plain storage when
// its texts are mostly distinct; whatever its storage, every cell reads back
// what was last stored in it, through loads, edits, widening and the switch.
#include "platform/dataset/ColumnStore.h"
#include "platform/dataset/TextColumn.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <functional>

namespace kv {
namespace {

// More distinct texts than a dictionary keeps.
const int mostlyDistinct = int(TextColumn::dictionaryTrial) + 100;

std::vector<QString> numbered(const char* prefix, int distinct, int repeats)
{
    std::vector<QString> texts;
    for (int index = 0; index < distinct; ++index) {
        for (int repeat = 0; repeat < repeats; ++repeat)
            texts.push_back(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(index));
    }
    return texts;
}

struct Edit {
    TextColumn::Row row;
    QString text;
};

struct StorageCase {
    const char* name;
    std::function<std::vector<QString>()> texts;
    std::vector<Edit> edits;
    int width;                  // reference width afterwards; 0: plain storage
};

const StorageCase storageCases[] = {
    {"NoRows", [] { return std::vector<QString>(); }, {}, 1},
    {"AllSame", [] { return std::vector<QString>(5000, QStringLiteral("供应商-S001")); }, {}, 1},
    {"EmptyTexts", [] { return std::vector<QString>{QString(), QStringLiteral(""), QStringLiteral("a"), QString()}; }, {}, 1},
    {"FewCodes", [] { return numbered("A", 20, 50); }, {}, 1},
    {"MoreThanOneByte", [] { return numbered("日期", 300, 5); }, {}, 2},
    {"MoreThanTwoBytes", [] { return numbered("V", 70000, 3); }, {}, 4},
    {"AllDistinct", [] { return numbered("单号-", mostlyDistinct, 1); }, {}, 0},
    {"EditAddsAValue", [] { return numbered("A", 3, 2); }, {{1, QStringLiteral("新值")}, {4, QStringLiteral("A0")}}, 1},
    {"EditWidensTheReferences",
     [] { return numbered("A", 255, 4); },   // with the empty text, 256: one byte each
     {{0, QStringLiteral("第256个")}, {1019, QStringLiteral("第257个")}},
     2},
    {"EditAfterTheSwitch", [] { return numbered("单号-", mostlyDistinct, 1); }, {{5, QStringLiteral("单号-0")}, {6, QString()}}, 0},
};

class TextColumnStorageTest : public ::testing::TestWithParam<StorageCase> {};

TEST_P(TextColumnStorageTest, EveryCellReadsWhatWasLastStored)
{
    std::vector<QString> expected = GetParam().texts();
    TextColumn column;
    column.resize(TextColumn::Row(expected.size()));
    for (std::size_t row = 0; row < expected.size(); ++row)
        column.set(TextColumn::Row(row), expected[row]);
    for (const Edit& edit : GetParam().edits) {
        column.set(edit.row, edit.text);
        expected[edit.row] = edit.text;
    }
    for (std::size_t row = 0; row < expected.size(); ++row) {
        const std::string_view bytes = column.text(TextColumn::Row(row));
        ASSERT_EQ(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())), expected[row]) << "row " << row;
    }
    EXPECT_EQ(column.referenceWidth(), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextColumnStorageTest, ::testing::ValuesIn(storageCases), kvtest::RowName());

TEST(TextColumn, RepeatedTextsCostAReferencePerCell)
{
    TextColumn repeated;
    TextColumn distinct;
    const std::vector<QString> codes = numbered("供应商代号-", 100, 100);
    const std::vector<QString> numbers = numbered("供应商代号-", 10000, 1);
    repeated.resize(10000);
    distinct.resize(10000);
    for (TextColumn::Row row = 0; row < 10000; ++row) {
        repeated.set(row, codes[row]);
        distinct.set(row, numbers[row]);
    }
    repeated.shrinkToFit();
    distinct.shrinkToFit();
    EXPECT_EQ(repeated.distinctCount(), 101u);   // with the empty text of cells never set
    EXPECT_LT(repeated.memoryBytes(), 10000u + 100u * 64u);
    EXPECT_GT(distinct.memoryBytes(), 10000u * 20u);
}

// A text that does not own its characters may be followed by another at the same
// address: the column must read the characters, not trust the address.
TEST(TextColumn, TextsWithoutTheirOwnCharactersAreReadEachTime)
{
    char16_t buffer[] = u"S001";
    TextColumn column;
    column.resize(2);
    column.set(0, QString::fromRawData(reinterpret_cast<const QChar*>(buffer), 4));
    buffer[3] = u'2';
    column.set(1, QString::fromRawData(reinterpret_cast<const QChar*>(buffer), 4));
    EXPECT_EQ(column.text(0), "S001");
    EXPECT_EQ(column.text(1), "S002");
}

TEST(TextColumn, ClearStartsAgainAsADictionary)
{
    TextColumn column;
    const std::vector<QString> texts = numbered("单号-", mostlyDistinct, 1);
    column.resize(TextColumn::Row(texts.size()));
    for (TextColumn::Row row = 0; row < texts.size(); ++row)
        column.set(row, texts[row]);
    ASSERT_FALSE(column.isDictionary());
    column.clear();
    column.resize(2);
    column.set(1, QStringLiteral("A"));
    EXPECT_TRUE(column.isDictionary());
    EXPECT_EQ(column.text(0), "");
    EXPECT_EQ(column.text(1), "A");
}

// Through the store: nulls stay apart from empty texts, and a null cell given a
// text again reads that text, in either storage.
TEST(TextColumn, NullsStayApartInTheStore)
{
    for (const int distinct : {3, mostlyDistinct}) {
        ColumnStore store;
        store.setColumns({FieldType::String});
        std::vector<Variant> packet;
        for (const QString& text : numbered("C", distinct, 1))
            packet.emplace_back(text);
        packet[0] = Variant::null();
        packet[1] = Variant(QString(""));
        store.appendRows(packet, 1, {0});
        EXPECT_TRUE(store.isNull(0, 0)) << distinct;
        EXPECT_FALSE(store.isNull(0, 1)) << distinct;
        EXPECT_EQ(store.value(0, 1).toString(), "") << distinct;
        store.setValue(0, 2, Variant::null());
        EXPECT_TRUE(store.value(0, 2).isNull()) << distinct;
        store.setValue(0, 0, Variant(QStringLiteral("C2")));
        EXPECT_EQ(store.value(0, 0).toString(), "C2") << distinct;
        EXPECT_EQ(store.compare(0, 0, 2, false), 1) << distinct;
    }
}

} // namespace
} // namespace kv
