#include "platform/dataset/RowSorter.h"

#include <algorithm>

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

template <typename Value, typename Extract>
void RowSorter::sortByExtractedKey(std::vector<ColumnStore::Row>& rows, Extract extract) const
{
    const SortKey& key = keys_.front();
    const ColumnStore::Column& column = store_.column(key.column);
    std::vector<std::pair<Value, ColumnStore::Row>> pairs;
    std::vector<ColumnStore::Row> nulls;
    pairs.reserve(rows.size());
    for (const ColumnStore::Row row : rows) {
        if (column.nulls[row])
            nulls.push_back(row);
        else
            pairs.emplace_back(extract(row), row);
    }
    if (key.descending) {
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& left, const auto& right) { return right.first < left.first; });
    } else {
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
    }
    auto output = rows.begin();
    if (!key.descending)
        output = std::copy(nulls.begin(), nulls.end(), output);
    for (const auto& pair : pairs)
        *output++ = pair.second;
    if (key.descending)
        std::copy(nulls.begin(), nulls.end(), output);
}

void RowSorter::sortTexts(std::vector<ColumnStore::Row>& rows) const
{
    const SortKey& key = keys_.front();
    const ColumnStore::Column& column = store_.column(key.column);
    std::vector<std::pair<std::string_view, ColumnStore::Row>> pairs;
    std::vector<ColumnStore::Row> nulls;
    pairs.reserve(rows.size());
    for (const ColumnStore::Row row : rows) {
        if (column.nulls[row])
            nulls.push_back(row);
        else
            pairs.emplace_back(store_.textView(key.column, row), row);
    }
    const bool descending = key.descending;
    if (key.caseInsensitive) {
        std::stable_sort(pairs.begin(), pairs.end(), [descending](const auto& left, const auto& right) {
            const int result = ColumnStore::compareTexts(left.first, right.first, true);
            return descending ? result > 0 : result < 0;
        });
    } else if (descending) {
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& left, const auto& right) { return right.first < left.first; });
    } else {
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
    }
    auto output = rows.begin();
    if (!descending)
        output = std::copy(nulls.begin(), nulls.end(), output);
    for (const auto& pair : pairs)
        *output++ = pair.second;
    if (descending)
        std::copy(nulls.begin(), nulls.end(), output);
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
        sortByExtractedKey<std::uint8_t>(rows, [&column](ColumnStore::Row row) { return column.bytes[row]; });
        break;
    case ColumnStore::Storage::Int32:
        sortByExtractedKey<std::int32_t>(rows, [&column](ColumnStore::Row row) { return column.int32s[row]; });
        break;
    case ColumnStore::Storage::Int64:
        sortByExtractedKey<std::int64_t>(rows, [&column](ColumnStore::Row row) { return column.int64s[row]; });
        break;
    case ColumnStore::Storage::Double:
        sortByExtractedKey<double>(rows, [&column](ColumnStore::Row row) { return column.doubles[row]; });
        break;
    case ColumnStore::Storage::Text:
        sortTexts(rows);
        break;
    }
}

} // namespace kv
