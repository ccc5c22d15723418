/*
 * Turns chosen row indexes into the answer array, and single cells into display text.
 */
#include "LookUpTable.h"

#include "ServiceValues.h"

namespace kvshell {

kv::Variant LookUpTable::answerFor(const std::vector<int>& rowIndexes) const
{
    std::vector<std::vector<kv::Variant>> chosen;
    // rows.at throws std::out_of_range on an index outside the table; the order and any repeats
    // are kept.
    for (const int row : rowIndexes)
        chosen.push_back(rows.at(std::size_t(row)));
    return ServiceValues::table(chosen, int(captions.size()));
}

QString LookUpTable::cellText(int row, int column) const
{
    const auto& cells = rows.at(std::size_t(row));
    // A row shorter than the column index gives empty text.
    return column < int(cells.size()) ? ServiceValues::text(cells[std::size_t(column)]) : QString();
}

} // namespace kvshell
