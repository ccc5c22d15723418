// Repeated texts of neighbouring records share their bytes without ever changing
// what any record reads.
#include "platform/dataset/ColumnStore.h"

#include <gtest/gtest.h>

namespace {

using kv::ColumnStore;
using kv::Variant;

std::vector<Variant> packetOf(const std::vector<QString>& texts)
{
    std::vector<Variant> values;
    for (const QString& text : texts)
        values.emplace_back(text);
    return values;
}

TEST(ColumnStoreSharingTest, RepeatedTextsReadBackAndEditAlone)
{
    ColumnStore store;
    store.setColumns({kv::FieldType::String});
    const std::vector<QString> texts{"S001", "S001", "S001", "委外", "委外", "", "", "S001"};
    store.appendRows(packetOf(texts), 1, {0});
    for (std::size_t row = 0; row < texts.size(); ++row)
        EXPECT_EQ(store.value(0, ColumnStore::Row(row)).toString(), texts[row]) << row;

    // Editing one of the shared records leaves its neighbours as they were.
    store.setValue(0, 1, Variant("S002"));
    EXPECT_EQ(store.value(0, 0).toString(), "S001");
    EXPECT_EQ(store.value(0, 1).toString(), "S002");
    EXPECT_EQ(store.value(0, 2).toString(), "S001");
    // A record after a null one never takes the null's stale span.
    store.setValue(0, 4, Variant::null());
    store.setValue(0, 5, Variant("委外"));
    EXPECT_TRUE(store.isNull(0, 4));
    EXPECT_EQ(store.value(0, 5).toString(), "委外");
}

TEST(ColumnStoreSharingTest, ARepeatedColumnCostsItsBytesOnce)
{
    ColumnStore repeated;
    ColumnStore distinct;
    repeated.setColumns({kv::FieldType::String});
    distinct.setColumns({kv::FieldType::String});
    std::vector<QString> same(10000, QStringLiteral("供应商代号-S001"));
    std::vector<QString> different;
    for (int index = 0; index < 10000; ++index)
        different.push_back(QStringLiteral("供应商代号-%1").arg(index, 4, 10, QLatin1Char('0')));
    repeated.appendRows(packetOf(same), 1, {0});
    distinct.appendRows(packetOf(different), 1, {0});
    repeated.shrinkToFit();
    distinct.shrinkToFit();
    EXPECT_LT(repeated.memoryBytes() * 2, distinct.memoryBytes());
}

} // namespace
