/*
 * Turns a column width, font measure, cell settings and formatted text into a ledger cell's
 * layout. computeLedgerGeometry fills one LedgerGeometry through sizeCells, placeSeparators, fits
 * and placeCharacters, in that order. It stops after sizing when there are no cells, and after the
 * separators when the text is empty. A text that does not fit puts "#" in every cell instead of
 * its characters.
 */
#include "controls/LedgerGeometry.h"

#include <algorithm>

namespace kv {

int LedgerGeometry::cellLeft(int cell) const
{
    // With leftMargin 4, cellWidth 8 and lineWidth 1, cell 3 starts at 4 + 2 * 9 = 22.
    return leftMargin + (cell - 1) * (cellWidth + lineWidth);
}

LedgerLine ledgerLineAfter(int separator, int cellCount, int decimals)
{
    const int unitsCell = cellCount - decimals;
    if (separator == unitsCell)
        return LedgerLine::Decimal;
    // With 10 cells and 2 decimals, the units cell is 8: separator 8 is Decimal, separators 5 and
    // 2 are Kilobit, and separators 6, 7 and 9 are Grid.
    return (unitsCell - separator) % 3 != 0 ? LedgerLine::Grid : LedgerLine::Kilobit;
}

int ledgerTextTop(int rowHeight, int textHeight, int textLayout)
{
    // Any layout other than 0 or 2 is centred, one pixel lower.
    switch (textLayout) {
    case 0:
        return 0;
    case 2:
        return rowHeight - textHeight;
    default:
        return (rowHeight - textHeight) / 2 + 1;
    }
}

namespace {

void sizeCells(const LedgerInput& input, LedgerGeometry& geometry)
{
    const int lineWidth = std::max(0, input.lineWidth);
    geometry.lineWidth = lineWidth;
    if (input.fixColWidth) {
        // With width 100, digit width 7 and line width 1, each cell is 8 wide and 100 / 9 gives 11
        // cells.
        geometry.cellWidth = input.digitWidth + 1;
        geometry.cellCount = input.columnWidth / (lineWidth + geometry.cellWidth);
    } else {
        geometry.cellCount = std::max(1, input.digitalNumber);
        // Otherwise the count comes from digitalNumber (at least 1); the width is the column less
        // its lines, shared out and floored at 0.
        geometry.cellWidth = std::max(0, (input.columnWidth - lineWidth * (geometry.cellCount - 1)) / geometry.cellCount);
    }
    geometry.cellCount = std::max(0, geometry.cellCount);
    // The margin takes what is left, so the last cell ends at the column's right edge: 100 - 10 -
    // 88 = 2.
    geometry.leftMargin = geometry.cellCount > 0 ? input.columnWidth - lineWidth * (geometry.cellCount - 1)
                                                       - geometry.cellCount * geometry.cellWidth
                                                 : input.columnWidth;
}

void placeSeparators(const LedgerInput& input, LedgerGeometry& geometry)
{
    // There are cellCount - 1 separators, one between each pair of cells and none after the last.
    for (int separator = 1; separator < geometry.cellCount; ++separator)
        geometry.separators.append({geometry.cellLeft(separator) + geometry.cellWidth,
                                    ledgerLineAfter(separator, geometry.cellCount, input.decimals)});
}

bool fits(const LedgerInput& input, const LedgerGeometry& geometry)
{
    const int unitsCell = geometry.cellCount - input.decimals;
    const qsizetype needed = input.text.size() + (input.hasSymbol ? 1 : 0);
    // The point takes no cell, so one extra is allowed when there are decimals: "1234.50" with a
    // symbol needs 8, and 10 cells with 2 decimals allow 11.
    return unitsCell >= 1 && needed <= geometry.cellCount + (input.decimals > 0 ? 1 : 0);
}

void placeCharacters(const LedgerInput& input, LedgerGeometry& geometry)
{
    const int unitsCell = geometry.cellCount - input.decimals;
    const qsizetype point = input.text.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? input.text : input.text.left(point);
    const QString decimalPart = point < 0 ? QString() : input.text.mid(point + 1);
    // The integer part, "-" included, ends at the units cell: "-1234" with units cell 8 starts in
    // cell 4.
    const int firstCell = unitsCell - int(integerPart.size()) + 1;
    for (int position = 0; position < integerPart.size(); ++position)
        geometry.characters.append({integerPart[position], firstCell + position});
    // Decimal digits beyond input.decimals are dropped; fewer digits leave the last cells empty.
    for (int position = 0; position < decimalPart.size() && position < input.decimals; ++position)
        geometry.characters.append({decimalPart[position], unitsCell + 1 + position});
    if (input.hasSymbol)
        geometry.symbolCell = input.symbolAligned ? 1 : std::max(1, firstCell - 1);
}

} // namespace

LedgerGeometry computeLedgerGeometry(const LedgerInput& input)
{
    LedgerGeometry geometry;
    sizeCells(input, geometry);
    if (geometry.cellCount == 0)
        return geometry;
    placeSeparators(input, geometry);
    if (input.text.isEmpty())
        return geometry;
    if (!fits(input, geometry)) {
        geometry.overflow = true;
        // On overflow no symbol is placed.
        for (int cell = 1; cell <= geometry.cellCount; ++cell)
            geometry.characters.append({QLatin1Char('#'), cell});
        return geometry;
    }
    placeCharacters(input, geometry);
    return geometry;
}

} // namespace kv
