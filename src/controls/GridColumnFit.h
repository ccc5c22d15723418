// GridColumnFit: widens each shown column of a grid to its title and to the texts
// of its rows, as a user double-clicking every title's edge would, so a result
// reads without dragging column edges. Rows are sampled (those on screen first,
// then their neighbours up to a fixed count), so a result of a million rows fits
// as fast as one of a hundred; a column never grows past a limit in average
// characters, beyond which its texts end in "…".
//
// Hidden columns stay hidden; the user can still drag any edge afterwards. Runs on
// the widget's thread; nothing here raises.
#pragma once

class QTableView;

namespace kv {

void fitColumnsToContent(QTableView& grid, int widestCharacters = 40);

} // namespace kv
