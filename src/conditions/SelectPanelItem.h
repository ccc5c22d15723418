// SelectPanelItem: an item of the range panel's value list that sorts the way
// the panel's list sorts: by the sort column's text without regard to case,
// then by the caption, then by the first sub-item (a column already compared
// is not compared again). A missing sub-item counts as empty.
#pragma once

#include <QTreeWidgetItem>

class SelectPanelItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override;

    // The comparison itself: below zero when `left` sorts first.
    static int compareItems(const QTreeWidgetItem& left, const QTreeWidgetItem& right, int sortColumn);
};
