#include "controls/GridColumnFit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace kv {

namespace {

// Rows looked at per column: enough to meet the long texts of a screenful and
// its neighbours, few enough to cost nothing on a large result.
constexpr int SampledRows = 200;
// The title's margins and room for the sort sign beside it.
constexpr int TitleMargins = 24;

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
        // A title may wrap in its section's size hint; a fitted column shows it on one line.
        const QString title = grid.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int titleWidth = header->fontMetrics().horizontalAdvance(title) + TitleMargins;
        const int width = qMin(qMax(header->sectionSize(column), titleWidth), widest);
        if (width != header->sectionSize(column))
            header->resizeSection(column, width);
    }
}

} // namespace kv
