/*
 * Makes the value list's selection model simulate each selection command against the current
 * selection and offer every row whose state would change to the permission callback. The base
 * model applies the command only when no row is refused.
 */
#include "conditions/SelectPanelSelectionModel.h"

#include <QSet>

SelectPanelSelectionModel::SelectPanelSelectionModel(QAbstractItemModel* model, Permission permission,
                                                     QObject* parent)
    : QItemSelectionModel(model, parent), permission_(std::move(permission))
{
}

void SelectPanelSelectionModel::select(const QItemSelection& selection,
                                       QItemSelectionModel::SelectionFlags command)
{
    if (permits(selection, command))
        QItemSelectionModel::select(selection, command);
}

bool SelectPanelSelectionModel::permits(const QItemSelection& selection,
                                        QItemSelectionModel::SelectionFlags command) const
{
    // With no callback or no model, every command passes unchecked.
    if (!permission_ || !model())
        return true;
    QSet<int> touched;
    for (const QModelIndex& index : selection.indexes())
        touched.insert(index.row());
    // Clear first sets every row to unselected, and then the command's own rows are applied on
    // top. When several flags are set, Select wins over Deselect, which wins over Toggle.
    const bool clears = command.testFlag(QItemSelectionModel::Clear);
    for (int row = 0; row < model()->rowCount(); ++row) {
        const bool now = isRowSelected(row, QModelIndex());
        bool next = clears ? false : now;
        if (touched.contains(row)) {
            if (command.testFlag(QItemSelectionModel::Select))
                next = true;
            else if (command.testFlag(QItemSelectionModel::Deselect))
                next = false;
            else if (command.testFlag(QItemSelectionModel::Toggle))
                next = !now;
        }
        if (next != now && !permission_(row, next))
            return false;
    }
    return true;
}
