// SelectPanelSelectionModel: the value list's selection model, which asks the
// panel before any item's selected state changes, so that OnItemChanging
// (ctState) can refuse a selection the way the original list did. A refused
// command leaves the selection as it was.
#pragma once

#include <QItemSelectionModel>
#include <functional>

class SelectPanelSelectionModel : public QItemSelectionModel {
    Q_OBJECT

public:
    // Asked once per row whose state would change; false refuses the command.
    using Permission = std::function<bool(int row, bool willBeSelected)>;

    SelectPanelSelectionModel(QAbstractItemModel* model, Permission permission, QObject* parent = nullptr);

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

private:
    bool permits(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) const;

    Permission permission_;
};
