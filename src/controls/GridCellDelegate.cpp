/*
 * Connects the grid's cells to the grid's own drawing and to editors chosen by each field's
 * control type. Each call finds its field through the grid's data model by column. paint and
 * sizeHint both use the grid's text and drawing. createEditor picks no editor, a copy of a form
 * combo, or Qt's default editor. setEditorData and setModelData move a combo's item codes to and
 * from the model. A value the data model refuses is reported with the data model's own message.
 */
#include "controls/GridCellDelegate.h"

#include "controls/TwwDBComboBox.h"
#include "controls/TwwDBGrid.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>

GridCellDelegate::GridCellDelegate(TwwDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only DrawCell paints the cell; the base delegate's painting is never called.
    grid_->DrawCell(*painter, option.rect, index);
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TField* field = grid_->DataModel()->fieldAt(index.column());
    // A column with no field keeps the base delegate's size.
    if (!field)
        return QStyledItemDelegate::sizeHint(option, index);
    // Two pixels each side as DrawCell leaves them, and room to breathe.
    constexpr int CellMargins = 2 * 2 + 8;
    // With CellMargins of 12, a text 60 pixels wide asks for 72; the height is the font's height
    // alone.
    const int width = option.fontMetrics.horizontalAdvance(grid_->CellText(index.row(), *field)) + CellMargins;
    return {width, option.fontMetrics.height()};
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    TField* field = grid_->DataModel()->fieldAt(index.column());
    if (!field)
        return nullptr;
    const TwwDBGrid::ControlType type = grid_->ControlTypeOf(*field);
    // Returning no editor means no edit opens for a check-box column.
    if (type.control == TwwDBGrid::CellControl::CheckBox)
        return nullptr;
    if (type.control == TwwDBGrid::CellControl::CustomEdit) {
        // If the named combo is not found or is not a TwwDBComboBox, the code falls through to
        // Qt's default editor.
        auto* source = qobject_cast<TwwDBComboBox*>(grid_->customEditCombo(type.comboName));
        if (source) {
            auto* editor = new QComboBox(parent);
            // Each item shows its text but carries its code as item data, so setModelData writes
            // the code, not the text.
            for (int item = 0; item < source->count(); ++item)
                editor->addItem(source->itemText(item), source->CodeAt(item));
            return editor;
        }
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A cell value that matches no code gives index -1, so the combo opens with nothing
        // selected.
        combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    bool written = false;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With nothing selected, nothing is written and no dialog appears.
        if (combo->currentIndex() < 0)
            return;
        written = model->setData(index, combo->currentData(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        // The base setModelData returns nothing, so success is read from the data model's
        // lastError being empty.
        written = grid_->DataModel()->lastError().isEmpty();
    }
    // The dialog shows only when a message exists; a combo write that returns false with an empty
    // lastError stays silent.
    if (!written && !grid_->DataModel()->lastError().isEmpty())
        kv::DialogService::showText(kv::DialogType::Error, grid_->window()->windowTitle(),
                                    grid_->DataModel()->lastError());
}
