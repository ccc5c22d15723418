// RowSorter: orders the physical rows of a ColumnStore by one or more columns,
// each ascending or descending and, for texts, with or without regard to case.
// Nulls come first ascending and last descending; equal keys keep their former
// order (the sort is stable), so sorting is repeatable and bookmarks stay put.
//
// One key, the common case of a clicked grid title, sorts (value, row) pairs
// taken out of the column, so the sort touches contiguous memory; several keys
// compare through the store. Texts compare by their UTF-8 bytes (code point
// order), which is fast and the same on every machine; no locale collation.
#pragma once

#include "platform/dataset/ColumnStore.h"

#include <vector>

namespace kv {

struct SortKey {
    int column = 0;
    bool descending = false;
    bool caseInsensitive = false;
};

class RowSorter {
public:
    RowSorter(const ColumnStore& store, std::vector<SortKey> keys) : store_(store), keys_(std::move(keys)) {}

    void sort(std::vector<ColumnStore::Row>& rows) const;
    // Negative, zero or positive as left sorts before, with or after right.
    int compare(ColumnStore::Row left, ColumnStore::Row right) const;
    bool empty() const { return keys_.empty(); }

private:
    template <typename Value, typename Extract>
    void sortByExtractedKey(std::vector<ColumnStore::Row>& rows, Extract extract) const;
    void sortTexts(std::vector<ColumnStore::Row>& rows) const;

    const ColumnStore& store_;
    std::vector<SortKey> keys_;
};

} // namespace kv
