/*
 * Sets a client data set's order for column-title clicks. Ascending order uses a field list;
 * descending order uses an index named after the column. toggleSortDirection picks the direction
 * from the current order.
 */
#include "framework/data/ColumnSortCycle.h"

#include "platform/dataset/TClientDataSet.h"

namespace kv {

bool isSortableField(const TField& field)
{
    return !field.IsCalculated() && !isBinaryType(field.DataType());
}

bool isAscendingOrder(TClientDataSet& dataSet)
{
    if (!dataSet.IndexFieldNames().isEmpty())
        return true;
    const TIndexDef* index = dataSet.IndexDefs().Find(dataSet.IndexName());
    // No selected index, or one that cannot be found, counts as ascending.
    return !index || (index->Options & ixDescending) == 0;
}

void sortAscending(TClientDataSet& dataSet, const QString& fieldName)
{
    dataSet.SetIndexFieldNames(fieldName);
}

void sortDescending(TClientDataSet& dataSet, const QString& fieldName)
{
    TIndexDef* index = dataSet.IndexDefs().Find(fieldName);
    if (!index)
        index = &dataSet.IndexDefs().Add(fieldName, fieldName, ixDescending);
    // An existing index of that name is rewritten, so a stale definition cannot keep an old order.
    index->Fields = fieldName;
    index->DescFields = fieldName;
    index->Options = ixDescending;
    // Selecting the index clears the field list; selecting it again (same name)
    // re-sorts by the definition just changed.
    dataSet.SetIndexName(fieldName);
}

bool toggleSortDirection(TClientDataSet& dataSet, const QString& fieldName)
{
    if (isAscendingOrder(dataSet)) {
        sortDescending(dataSet, fieldName);
        return true;
    }
    sortAscending(dataSet, fieldName);
    return false;
}

} // namespace kv
