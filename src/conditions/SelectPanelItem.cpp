/*
 * Orders the range panel's tree items for QTreeWidget's sorting, comparing without regard to case
 * and breaking ties on further columns.
 */
#include "conditions/SelectPanelItem.h"

#include <QTreeWidget>

int SelectPanelItem::compareItems(const QTreeWidgetItem& left, const QTreeWidgetItem& right, int sortColumn)
{
    // With sort column 1 the order is column 1, then column 0; the repeated column 1 is skipped.
    const int columns[] = {sortColumn, 0, 1};
    for (int position = 0; position < 3; ++position) {
        const int column = columns[position];
        if (position > 0 && column == sortColumn)
            continue;
        const int result = left.text(column).compare(right.text(column), Qt::CaseInsensitive);
        if (result != 0)
            return result;
    }
    return 0;
}

bool SelectPanelItem::operator<(const QTreeWidgetItem& other) const
{
    // An item with no tree yet, or a tree whose sort column is negative, sorts by column 0.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return compareItems(*this, other, column < 0 ? 0 : column) < 0;
}
