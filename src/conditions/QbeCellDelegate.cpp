/*
 * Builds the editor for each cell of the query-by-example grid and moves text between that editor
 * and the model. createEditor chooses the editor by column. For column 2 it asks the fieldOfRow
 * callback for the row's field, so the value editor follows whatever field column 0 of that row
 * holds. Every combo writes back its current text, so the model holds captions or typed text,
 * never combo indices.
 */
#include "conditions/QbeCellDelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// Holds only the given items; a non-editable combo shows its first item until setEditorData
// selects another.
QComboBox* pickList(QWidget* parent, const QStringList& items, bool editable)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setEditable(editable);
    return combo;
}

// Keeps the text before each entry's first tab; an entry without a tab is kept whole, e.g.
// "Open\tO" gives "Open".
QStringList captionsOf(const QStringList& pickList)
{
    QStringList captions;
    for (const QString& item : pickList)
        captions << item.section(QLatin1Char('\t'), 0, 0);
    return captions;
}

} // namespace

QbeCellDelegate::QbeCellDelegate(Sources sources, QObject* parent)
    : QStyledItemDelegate(parent), sources_(std::move(sources))
{
}

QWidget* QbeCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    switch (index.column()) {
    case 0:
        return pickList(parent, sources_.fieldLabels(), false);
    case 1:
        return pickList(parent, sources_.operatorCaptions(), false);
    case 2:
        // The row is passed instead of a field because the field label sits in column 0 of the
        // same row.
        return ValueEditor(parent, index.row());
    case 3:
        return pickList(parent, {QStringLiteral("AND"), QStringLiteral("OR")}, false);
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

QWidget* QbeCellDelegate::ValueEditor(QWidget* parent, int row) const
{
    const TRecordInfo* info = sources_.fieldOfRow(row);
    // A check box takes precedence over a pick list, and a pick list over any mask; the pick-list
    // combo is editable so text outside the list can still be typed.
    if (info && info->checkBox)
        return pickList(parent, {QStringLiteral("Y"), QStringLiteral("N")}, false);
    if (info && !info->pickList.isEmpty())
        return pickList(parent, captionsOf(info->pickList), true);
    auto* edit = new QLineEdit(parent);
    // With no field for the row (empty or unknown label in column 0) the value is unchecked plain
    // text.
    if (!info)
        return edit;
    // A mask wins over the number validator; the validator admits digits, ".", ",", "-" and blanks
    // in any order, so whether the value reads is decided later.
    if (!info->editMask.isEmpty())
        edit->setInputMask(info->editMask);
    else if (info->IsNumber())
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,\\- ]*")), edit));
    return edit;
}

void QbeCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // findText matches exact, case-sensitive text by default; an unmatched text is kept only
        // by an editable combo, and a fixed combo stays on its first item.
        const int found = combo->findText(text);
        if (found >= 0)
            combo->setCurrentIndex(found);
        else if (combo->isEditable())
            combo->setEditText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void QbeCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // For an editable combo currentText is the typed text, so a caption not in the list still
        // reaches the model.
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
