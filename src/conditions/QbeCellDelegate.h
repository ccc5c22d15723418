// QbeCellDelegate: the editors of the query-by-example grid's cells. Column 0
// picks a field by display label, column 1 an operator caption, column 3 the
// logic word "AND" or "OR"; column 2 edits the value as the row's field asks:
// the captions of its pick list, "Y" or "N" for a check box, its date or
// year-month edit mask, digits and "." for a number field, else plain text.
//
// It knows the dialog only through the callbacks it is given; what a value
// means is checked when the cell is left (TQBEForm). UI thread only.
#pragma once

#include "conditions/TRecordInfo.h"

#include <QStyledItemDelegate>
#include <functional>

class QbeCellDelegate : public QStyledItemDelegate {
public:
    struct Sources {
        std::function<QStringList()> fieldLabels;
        std::function<QStringList()> operatorCaptions;
        std::function<const TRecordInfo*(int row)> fieldOfRow;
    };

    QbeCellDelegate(Sources sources, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QWidget* ValueEditor(QWidget* parent, int row) const;

    Sources sources_;
};
