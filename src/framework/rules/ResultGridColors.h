// ResultGridColors: the colours of the query form's result grid. Record numbers
// count from 1: odd ones (and anything below 1) get a pale green, even ones a
// light green, so long results read row by row; the active row stands out in
// teal with the system's highlighted-text colour. Data cells only: the grid
// leaves its fixed cells alone.
#pragma once

#include <QColor>

namespace kv {

struct CellColors {
    QColor background;
    QColor text;
};

// The grid's own background: 15532027 in the platform's 0x00BBGGRR form.
QColor resultGridBackground();
// Colours of a data cell of record `recordNumber` (1 = first record).
CellColors resultCellColors(int recordNumber, bool activeRow, const QColor& highlightedText);
// The title colour of a field that is part of the server's sort order.
QColor orderByTitleColor();
// True when `fieldName` is one of the comma-ended names in `orderByFields`.
bool isOrderByField(const QString& fieldName, const QString& orderByFields);

} // namespace kv
