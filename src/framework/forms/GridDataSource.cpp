/*
 * Finds the TDataSource a grid shows, first through its "DataSource" property, then through a
 * DataSetTableModel set on an item view, and otherwise answers null.
 */
#include "framework/forms/GridDataSource.h"

#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"

#include <QAbstractItemView>
#include <QMetaProperty>

namespace kv {

namespace {

TDataSource* declaredDataSource(const QObject* grid)
{
    const int index = grid->metaObject()->indexOfProperty("DataSource");
    // A grid without the property falls through to the model lookup.
    if (index < 0)
        return nullptr;
    const QVariant value = grid->metaObject()->property(index).read(grid);
    // Null when the property holds no object or holds an object that is not a TDataSource.
    return qobject_cast<TDataSource*>(value.value<QObject*>());
}

TDataSource* modelDataSource(const QObject* grid)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(grid);
    const auto* model = view ? qobject_cast<const DataSetTableModel*>(view->model()) : nullptr;
    return model ? model->dataSource() : nullptr;
}

} // namespace

TDataSource* gridDataSource(const QObject* grid)
{
    if (!grid)
        return nullptr;
    // The declared property wins over the model, so it is used even when the view also has a
    // DataSetTableModel.
    if (TDataSource* source = declaredDataSource(grid))
        return source;
    return modelDataSource(grid);
}

} // namespace kv
