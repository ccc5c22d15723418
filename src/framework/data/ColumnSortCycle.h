// ColumnSortCycle: the order a grid's data set takes when the user clicks a
// column title. A column clicked for the first time sorts ascending; clicking
// it again flips between descending and ascending. Descending order goes
// through a named index (named after the column), because a field list only
// sorts ascending; ascending order goes back to the plain field list.
//
// It only orders the data set; which column is "the sorted one", and whether
// sorting is allowed at all, is the caller's business. It assumes an open data
// set in browse state.
#pragma once

#include <QString>

class TClientDataSet;
class TField;

namespace kv {

// Columns whose values have no order: binary and blob columns and calculated ones.
bool isSortableField(const TField& field);

// True when the data set's order counts as ascending: a field list is set, or the
// selected index does not sort descending.
bool isAscendingOrder(TClientDataSet& dataSet);

// Sorts ascending by the column (field list = the column).
void sortAscending(TClientDataSet& dataSet, const QString& fieldName);

// Sorts descending by the column through the index named after it, created or
// brought up to date as needed.
void sortDescending(TClientDataSet& dataSet, const QString& fieldName);

// The second and later clicks on the same column: descending after ascending,
// ascending after descending. Returns true when the data set now sorts descending.
bool toggleSortDirection(TClientDataSet& dataSet, const QString& fieldName);

} // namespace kv
