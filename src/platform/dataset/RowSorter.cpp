// One key takes (key, row) pairs out of the column, so the sort touches
// contiguous memory: numbers, dates and booleans by a radix sort of their
// bytes, texts that repeat (codes, states) by the rank of their value among the
// distinct ones, other texts by a comparison sort.
#include "platform/dataset/RowSorter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kv {

int RowSorter::compare(ColumnStore::Row left, ColumnStore::Row right) const
{
    for (const SortKey& key : keys_) {
        const int result = store_.compare(key.column, left, right, key.caseInsensitive);
        if (result != 0)
            return key.descending ? -result : result;
    }
    return 0;
}

namespace {

// Keys whose unsigned order is the order of the values they stand for.
std::uint8_t orderedKey(std::uint8_t value) { return value; }
std::uint32_t orderedKey(std::int32_t value) { return std::uint32_t(value) ^ 0x8000'0000u; }
std::uint64_t orderedKey(std::int64_t value) { return std::uint64_t(value) ^ 0x8000'0000'0000'0000u; }
std::uint64_t orderedKey(double value)
{
    if (value == 0)   // -0 and +0 are equal and keep their order
        value = 0;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return (bits & 0x8000'0000'0000'0000u) ? ~bits : bits | 0x8000'0000'0000'0000u;
}

template <typename Key>
struct KeyedRow {
    Key key;
    ColumnStore::Row row;
};

// A stable least-significant-digit radix sort by key, a byte per pass; a pass
// whose byte is the same for every row is skipped (the high bytes of small
// numbers). Linear, where a comparison sort is not.
template <typename Key>
void radixSort(std::vector<KeyedRow<Key>>& items)
{
    constexpr int passes = int(sizeof(Key));
    std::array<std::array<std::size_t, 256>, passes> counts{};
    for (const KeyedRow<Key>& item : items) {
        for (int pass = 0; pass < passes; ++pass)
            ++counts[std::size_t(pass)][(item.key >> (8 * pass)) & 0xFF];
    }
    std::vector<KeyedRow<Key>> buffer(items.size());
    for (int pass = 0; pass < passes; ++pass) {
        auto& count = counts[std::size_t(pass)];
        if (std::find(count.begin(), count.end(), items.size()) != count.end())
            continue;
        std::size_t offset = 0;
        for (std::size_t& bucket : count)
            offset += std::exchange(bucket, offset);
        for (const KeyedRow<Key>& item : items)
            buffer[count[(item.key >> (8 * pass)) & 0xFF]++] = item;
        items.swap(buffer);
    }
}

// Rows by position: nulls first ascending and last descending, as in `sort`.
template <typename Item>
void writeRows(std::vector<ColumnStore::Row>& rows, const std::vector<ColumnStore::Row>& nulls,
               const std::vector<Item>& sorted, bool descending)
{
    auto output = rows.begin();
    if (!descending)
        output = std::copy(nulls.begin(), nulls.end(), output);
    for (const Item& item : sorted)
        *output++ = item.row;
    if (descending)
        std::copy(nulls.begin(), nulls.end(), output);
}

template <typename Value>
void sortNumbers(const ColumnStore& store, const SortKey& key, std::vector<ColumnStore::Row>& rows,
                 const std::vector<Value>& values)
{
    const ColumnStore::Column& column = store.column(key.column);
    using Key = decltype(orderedKey(Value()));
    std::vector<KeyedRow<Key>> keyed;
    std::vector<ColumnStore::Row> nulls;
    keyed.reserve(rows.size());
    for (const ColumnStore::Row row : rows) {
        if (column.nulls[row])
            nulls.push_back(row);
        else   // descending: the complement reverses the order and keeps ties in place
            keyed.push_back({Key(key.descending ? Key(~orderedKey(values[row])) : orderedKey(values[row])), row});
    }
    radixSort(keyed);
    writeRows(rows, nulls, keyed, key.descending);
}

// Codes and states repeat: their distinct values are sorted once and the rows
// then placed by the rank of their value, in one stable counting pass. A column
// of mostly distinct texts (document numbers) sorts its (text, row) pairs instead.
bool sortTextsByRank(const ColumnStore& store, const SortKey& key, std::vector<ColumnStore::Row>& rows)
{
    const ColumnStore::Column& column = store.column(key.column);
    const std::size_t mostDistinct = std::max<std::size_t>(16, rows.size() / 16);
    std::unordered_map<std::string_view, std::uint32_t> idOf;
    std::vector<std::string_view> distinct;
    std::vector<KeyedRow<std::uint32_t>> ids;
    std::vector<ColumnStore::Row> nulls;
    ids.reserve(rows.size());
    for (const ColumnStore::Row row : rows) {
        if (column.nulls[row]) {
            nulls.push_back(row);
            continue;
        }
        const auto [found, added] = idOf.try_emplace(store.textView(key.column, row), std::uint32_t(distinct.size()));
        if (added) {
            if (distinct.size() == mostDistinct)
                return false;
            distinct.push_back(found->first);
        }
        ids.push_back({found->second, row});
    }
    std::vector<std::uint32_t> order(distinct.size());
    std::iota(order.begin(), order.end(), 0u);
    const bool caseInsensitive = key.caseInsensitive;
    std::sort(order.begin(), order.end(), [&](std::uint32_t left, std::uint32_t right) {
        return ColumnStore::compareTexts(distinct[left], distinct[right], caseInsensitive) < 0;
    });
    // Values equal without regard to case share a rank, so their rows keep their order.
    std::vector<std::uint32_t> rankOf(distinct.size());
    std::uint32_t rank = 0;
    for (std::size_t index = 0; index < order.size(); ++index) {
        if (index > 0 && ColumnStore::compareTexts(distinct[order[index - 1]], distinct[order[index]], caseInsensitive) != 0)
            ++rank;
        rankOf[order[index]] = rank;
    }
    const std::uint32_t ranks = rank + 1;
    std::vector<std::size_t> start(std::size_t(ranks) + 1, 0);
    for (KeyedRow<std::uint32_t>& item : ids) {
        item.key = key.descending ? ranks - 1 - rankOf[item.key] : rankOf[item.key];
        ++start[item.key + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<KeyedRow<std::uint32_t>> placed(ids.size());
    for (const KeyedRow<std::uint32_t>& item : ids)
        placed[start[item.key]++] = item;
    writeRows(rows, nulls, placed, key.descending);
    return true;
}

} // namespace

void RowSorter::sortTexts(std::vector<ColumnStore::Row>& rows) const
{
    if (sortTextsByRank(store_, keys_.front(), rows))
        return;
    const SortKey& key = keys_.front();
    const ColumnStore::Column& column = store_.column(key.column);
    struct TextRow {
        std::string_view text;
        ColumnStore::Row row;
    };
    std::vector<TextRow> pairs;
    std::vector<ColumnStore::Row> nulls;
    pairs.reserve(rows.size());
    for (const ColumnStore::Row row : rows) {
        if (column.nulls[row])
            nulls.push_back(row);
        else
            pairs.push_back({store_.textView(key.column, row), row});
    }
    const bool descending = key.descending;
    if (key.caseInsensitive) {
        std::stable_sort(pairs.begin(), pairs.end(), [descending](const auto& left, const auto& right) {
            const int result = ColumnStore::compareTexts(left.text, right.text, true);
            return descending ? result > 0 : result < 0;
        });
    } else if (descending) {
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& left, const auto& right) { return right.text < left.text; });
    } else {
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& left, const auto& right) { return left.text < right.text; });
    }
    writeRows(rows, nulls, pairs, descending);
}

void RowSorter::sort(std::vector<ColumnStore::Row>& rows) const
{
    if (keys_.empty())
        return;
    if (keys_.size() > 1) {
        std::stable_sort(rows.begin(), rows.end(),
                         [this](ColumnStore::Row left, ColumnStore::Row right) { return compare(left, right) < 0; });
        return;
    }
    const ColumnStore::Column& column = store_.column(keys_.front().column);
    switch (column.storage) {
    case ColumnStore::Storage::Byte:
        sortNumbers(store_, keys_.front(), rows, column.bytes);
        break;
    case ColumnStore::Storage::Int32:
        sortNumbers(store_, keys_.front(), rows, column.int32s);
        break;
    case ColumnStore::Storage::Int64:
        sortNumbers(store_, keys_.front(), rows, column.int64s);
        break;
    case ColumnStore::Storage::Double:
        sortNumbers(store_, keys_.front(), rows, column.doubles);
        break;
    case ColumnStore::Storage::Text:
        sortTexts(rows);
        break;
    }
}

} // namespace kv
