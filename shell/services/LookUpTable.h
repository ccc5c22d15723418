// LookUpTable: the rows a lookup window offers, with their column captions.
//
// Filled by the lookup service from the database (see LookUpWindowService) or
// from a fixed list (phrases, special characters). Plain data; no widgets.
#pragma once

#include "platform/automation/Variant.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kvshell {

struct LookUpTable {
    QString caption;                               // window title
    QStringList captions;                          // one per column
    std::vector<std::vector<kv::Variant>> rows;    // cells, row first

    // Rows `rowIndexes` as a 2-D array (row first, bounds from 0), all columns.
    kv::Variant answerFor(const std::vector<int>& rowIndexes) const;
    // Cell text as the window shows it.
    QString cellText(int row, int column) const;
};

} // namespace kvshell
