// GridDataSource: the data source a grid shows, for the code that works on a grid
// through its data set (the form-format document orders its fields, the search
// dialog reads its display texts) without knowing the grid's class.
//
// A data-aware grid publishes its data source as the Qt property "DataSource" (a
// TDataSource, or any QObject that is one); a plain Qt item view shows a data set
// through a kv::DataSetTableModel, whose data source is taken. What the grid shows
// of a data set is its visible fields in field order, each cell the field's display
// text, so changing the fields (order, visibility, labels) changes the grid.
// Returns nullptr when the grid shows no data source.
#pragma once

class QObject;
class TDataSource;

namespace kv {

TDataSource* gridDataSource(const QObject* grid);

} // namespace kv
