#include "controls/GridColumnFit.h"

#include <QHeaderView>
#include <QTableView>

namespace kv {

namespace {

// Rows looked at per column: enough to meet the long texts of a screenful and
// its neighbours, few enough to cost nothing on a large result.
constexpr int SampledRows = 200;

} // namespace

void fitColumnsToContent(QTableView& grid, int widestCharacters)
{
    QHeaderView* header = grid.horizontalHeader();
    header->setResizeContentsPrecision(SampledRows);
    const int widest = grid.fontMetrics().averageCharWidth() * widestCharacters;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        grid.resizeColumnToContents(column);
        if (header->sectionSize(column) > widest)
            header->resizeSection(column, widest);
    }
}

} // namespace kv
