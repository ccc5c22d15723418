// GridCellDelegate: the item delegate of TwwDBGrid. It hands the painting of every
// cell to the grid (TwwDBGrid::DrawCell) and makes the cell editors: none for
// check-box columns (a click toggles them), a drop-down list with the form
// combo's items for "CustomEdit" columns (it stores the item's code), Qt's line
// edit for the rest. A value the data set refuses is reported through the dialog
// service with the data set's message. Owned by its grid.
#pragma once

#include <QStyledItemDelegate>

class TwwDBGrid;

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridCellDelegate(TwwDBGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The width of the text the cell paints (a coded column's item text, not its code).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TwwDBGrid* grid_;
};
