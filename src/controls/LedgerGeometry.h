// LedgerGeometry: where a ledger-style money cell puts its digit cells, its
// separator lines and each character of the value, as paper account books do:
// one digit per cell, a red line before the decimals, a green line every three
// integer digits, silver lines elsewhere. It is a pure function of the column
// width, the line width, the width of a digit, the cell-count settings and the
// formatted value, so the painting and its tests share one source of truth.
//
// Cells are numbered 1..cellCount from the left after a left margin; cell i
// starts at leftMargin + (i - 1) * (cellWidth + lineWidth) and separator i (after
// cell i) at that plus cellWidth. The last integer character lands in cell
// cellCount - decimals; the decimals follow it. A text that does not fit (the
// currency symbol counting as one more cell, the decimal point as none) overflows:
// every cell shows "#". It draws nothing and knows no fonts or colours.
#pragma once

#include <QList>
#include <QString>

namespace kv {

enum class LedgerLine { Grid, Kilobit, Decimal };

struct LedgerInput {
    int columnWidth = 0;
    int lineWidth = 1;
    int digitWidth = 0;           // width of "0" in the currency font
    bool fixColWidth = true;      // derive the cell count from the column width
    int digitalNumber = 10;       // the cell count when not derived
    int decimals = 2;
    QString text;                 // the formatted value: digits, "." and maybe "-"; empty draws no characters
    bool hasSymbol = false;
    bool symbolAligned = false;   // the symbol goes to the first cell
};

struct LedgerSeparator {
    int left = 0;
    LedgerLine line = LedgerLine::Grid;
};

struct LedgerCharacter {
    QChar character;
    int cell = 0;
};

struct LedgerGeometry {
    int cellWidth = 0;
    int lineWidth = 1;
    int cellCount = 0;
    int leftMargin = 0;
    bool overflow = false;
    QList<LedgerSeparator> separators;   // separator i at index i - 1
    QList<LedgerCharacter> characters;
    int symbolCell = 0;                  // 0: no symbol drawn

    int cellLeft(int cell) const;
};

LedgerGeometry computeLedgerGeometry(const LedgerInput& input);

// The line drawn after cell `separator` of `cellCount` cells with `decimals` decimals.
LedgerLine ledgerLineAfter(int separator, int cellCount, int decimals);

// The top of the text in a row: layout 0 top, 1 centre, 2 bottom.
int ledgerTextTop(int rowHeight, int textHeight, int textLayout);

} // namespace kv
