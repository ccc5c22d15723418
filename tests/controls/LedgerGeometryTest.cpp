// The ledger geometry of money cells: cell width and count, separator kinds and
// places, the cell of each character, overflow; and the currency style's limits.
#include "controls/LedgerGeometry.h"
#include "controls/TCurrencyStyle.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

using L = LedgerLine;

// One case pairs a ledger input with the cell width, cell count, left margin, separator kinds,
// cell characters and symbol cell expected from it.
struct GeometryRow {
    const char* name;
    LedgerInput input;
    int cellWidth;
    int cellCount;
    int leftMargin;
    QList<LedgerLine> lines;
    const char* characters;   // one character per cell 1..N, " " for an empty cell
    // The cell that holds the currency symbol; 0 where no symbol cell is placed.
    int symbolCell;
};

// The cells come from the digit count here, not the font. 121 pixels hold 10 cells of 11, 9
// one-pixel separators and a 2-pixel left margin.
LedgerInput tenCells(const char* text, int decimals = 2, bool symbol = false, bool aligned = false)
{
    LedgerInput input;
    input.columnWidth = 121;
    input.fixColWidth = false;
    input.digitalNumber = 10;
    input.decimals = decimals;
    input.text = QString::fromLatin1(text);
    input.hasSymbol = symbol;
    input.symbolAligned = aligned;
    return input;
}

// With 8 integer cells and 2 decimal cells, the decimal line stands after cell 8. Thousands lines
// fall after cells 5 and 2, counted in threes from the decimal.
const QList<LedgerLine> tenCellLines{L::Grid, L::Kilobit, L::Grid, L::Grid, L::Kilobit,
                                     L::Grid, L::Grid, L::Decimal, L::Grid};

// Lays the geometry's characters into a string of one character per cell. Characters whose cell is
// outside 1..cellCount are left out.
QString cellsOf(const LedgerGeometry& geometry)
{
    QString cells(geometry.cellCount, QLatin1Char(' '));
    for (const LedgerCharacter& character : geometry.characters)
        if (character.cell >= 1 && character.cell <= geometry.cellCount)
            cells[character.cell - 1] = character.character;
    return cells;
}

TEST(LedgerGeometryTest, PlacesCellsSeparatorsAndCharacters)
{
    // A 7-pixel digit gives 8-pixel cells. Eleven cells plus 10 separators take 98 of the 100
    // pixels, leaving a 2-pixel margin. The decimal line then falls before the last two cells.
    LedgerInput fixed;
    fixed.columnWidth = 100;
    fixed.digitWidth = 7;
    fixed.text = QStringLiteral("5.00");
    // Five cells of 10 and 4 separators fill all 54 pixels, so there is no margin. With no
    // decimals there is no decimal line, and a thousands line falls after cell 2.
    LedgerInput noDecimals = tenCells("12345", 0);
    noDecimals.digitalNumber = 5;
    noDecimals.columnWidth = 54;
    // Five pixels hold no 8-pixel cell, so the whole width becomes margin and no separators are
    // placed.
    LedgerInput narrow;
    narrow.columnWidth = 5;
    narrow.digitWidth = 7;
    narrow.text = QStringLiteral("1.00");

    // The digits are right-aligned without the point: 1234.56 fills cells 5 to 10. A sign or a
    // symbol takes a cell too. Once digits, sign and symbol exceed the 8 integer cells, every cell
    // shows #. For 12.00, the symbol goes in cell 6, just left of the digits in cells 7 to 10, or
    // in cell 1 when aligned.
    const GeometryRow rows[] = {
        {"ten cells, two decimals", tenCells("1234.56"), 11, 10, 2, tenCellLines, "    123456", 0},
        {"a negative sign takes a cell", tenCells("-12.50"), 11, 10, 2, tenCellLines, "     -1250", 0},
        {"eight integer digits fill the integer cells", tenCells("12345678.00"), 11, 10, 2, tenCellLines,
         "1234567800", 0},
        {"eleven integer digits overflow", tenCells("12345678901.00"), 11, 10, 2, tenCellLines, "##########", 0},
        {"a negative eight-digit value overflows", tenCells("-12345678.00"), 11, 10, 2, tenCellLines,
         "##########", 0},
        {"the symbol counts as one more cell", tenCells("12345678.00", 2, true), 11, 10, 2, tenCellLines,
         "##########", 0},
        {"the symbol stands left of the first digit", tenCells("12.00", 2, true), 11, 10, 2, tenCellLines,
         "      1200", 6},
        {"an aligned symbol stands in the first cell", tenCells("12.00", 2, true, true), 11, 10, 2, tenCellLines,
         "      1200", 1},
        {"empty text draws only the lines", tenCells(""), 11, 10, 2, tenCellLines, "          ", 0},
        {"cells from the column width", fixed, 8, 11, 2,
         {L::Grid, L::Grid, L::Kilobit, L::Grid, L::Grid, L::Kilobit, L::Grid, L::Grid, L::Decimal, L::Grid},
         "        500", 0},
        {"no decimals", noDecimals, 10, 5, 0, {L::Grid, L::Kilobit, L::Grid, L::Grid}, "12345", 0},
        {"a column narrower than a cell", narrow, 8, 0, 5, {}, "", 0},
    };
    for (const GeometryRow& row : rows) {
        SCOPED_TRACE(row.name);
        const LedgerGeometry geometry = computeLedgerGeometry(row.input);
        EXPECT_EQ(geometry.cellWidth, row.cellWidth);
        EXPECT_EQ(geometry.cellCount, row.cellCount);
        EXPECT_EQ(geometry.leftMargin, row.leftMargin);
        QList<LedgerLine> lines;
        for (const LedgerSeparator& separator : geometry.separators)
            lines.append(separator.line);
        EXPECT_EQ(lines, row.lines);
        QString expected = QString::fromLatin1(row.characters);
        // The expected string is padded with spaces to the cell count, so a short row still
        // compares cell by cell.
        expected = expected.leftJustified(geometry.cellCount, QLatin1Char(' '));
        EXPECT_EQ(cellsOf(geometry), expected);
        EXPECT_EQ(geometry.symbolCell, row.symbolCell);
    }
}

TEST(LedgerGeometryTest, SeparatorsStandBetweenTheCells)
{
    const LedgerGeometry geometry = computeLedgerGeometry(tenCells("1.00"));
    ASSERT_EQ(geometry.separators.size(), 9);
    for (int separator = 1; separator <= 9; ++separator) {
        SCOPED_TRACE(separator);
        // Separator n starts right after cell n ends, and cell n + 1 starts one pixel after the
        // separator.
        EXPECT_EQ(geometry.separators[separator - 1].left, geometry.cellLeft(separator) + geometry.cellWidth);
        EXPECT_EQ(geometry.cellLeft(separator + 1), geometry.separators[separator - 1].left + 1);
    }
    EXPECT_EQ(geometry.cellLeft(10) + geometry.cellWidth, 121);   // the cells end at the column's edge
}

TEST(LedgerGeometryTest, PlacesTextByLayout)
{
    // With a 20-pixel cell and 12-pixel text, layout 0 gives the top, layout 2 the bottom (20 - 12
    // = 8), and layout 1 a place between them.
    EXPECT_EQ(ledgerTextTop(20, 12, 0), 0);
    EXPECT_EQ(ledgerTextTop(20, 12, 1), 5);
    EXPECT_EQ(ledgerTextTop(20, 12, 2), 8);
}

TEST(CurrencyStyleTest, KeepsItsLimits)
{
    TCurrencyStyle style;
    int changes = 0;
    style.OnChange = [&](TCurrencyStyle&) { ++changes; };
    // 19 is above the accepted range and 1 is below DecimalNumber, so DigitalNumber keeps its 10.
    // DecimalNumber likewise rejects 10 and -1 and keeps 2.
    style.SetDigitalNumber(19);
    EXPECT_EQ(style.DigitalNumber(), 10);
    style.SetDigitalNumber(1);   // below DecimalNumber
    EXPECT_EQ(style.DigitalNumber(), 10);
    style.SetDecimalNumber(10);  // not below DigitalNumber
    EXPECT_EQ(style.DecimalNumber(), 2);
    style.SetDecimalNumber(-1);
    EXPECT_EQ(style.DecimalNumber(), 2);
    style.SetMaxLength(19);
    EXPECT_EQ(style.MaxLength(), 18);
    // The rejected settings raise no OnChange.
    EXPECT_EQ(changes, 0);
    style.SetDigitalNumber(18);
    style.SetDecimalNumber(0);
    // DisplayFormat follows DecimalNumber: no decimals give 0, three give 0.000.
    EXPECT_EQ(style.DisplayFormat(), QStringLiteral("0"));
    style.SetDecimalNumber(3);
    EXPECT_EQ(style.DisplayFormat(), QStringLiteral("0.000"));
    style.SetDecimalNumber(3);   // unchanged: no notice
    // Only SetDigitalNumber(18) and the two real decimal changes count. Setting the same
    // DecimalNumber again raises no notice.
    EXPECT_EQ(changes, 3);
}

TEST(CurrencyStyleTest, ReadsTheListedFieldsAndTheirDecimals)
{
    TCurrencyStyle style;
    // Entries are split by semicolons or line breaks, spaces are trimmed, and names match
    // regardless of case. =n gives the decimals; a missing or non-numeric n gives DecimalNumber;
    // an unlisted field gives -1.
    style.SetCurrencyNames(QStringLiteral("MA005=3;ma006\nMA007=x\n MA008 = 0 "));
    EXPECT_EQ(style.DecimalsOf(QStringLiteral("MA005")), 3);
    EXPECT_EQ(style.DecimalsOf(QStringLiteral("MA006")), 2);   // no number: DecimalNumber
    EXPECT_EQ(style.DecimalsOf(QStringLiteral("MA007")), 2);   // not a number: DecimalNumber
    EXPECT_EQ(style.DecimalsOf(QStringLiteral("MA008")), 0);
    EXPECT_EQ(style.DecimalsOf(QStringLiteral("MA009")), -1);
    EXPECT_EQ(TCurrencyStyle().DecimalsOf(QString()), -1);     // the default ";;" lists nothing
}

TEST(CurrencyStyleTest, FormatsValuesAndKeepsTheSignApart)
{
    TCurrencyStyle style;
    EXPECT_EQ(style.FormatValue(-1234.5, 2), QStringLiteral("-1234.50"));
    // -0.001 rounds to 0.00 at two decimals and shows no sign.
    EXPECT_EQ(style.FormatValue(-0.001, 2), QStringLiteral("0.00"));
    style.SetShowNegativeSign(false);
    EXPECT_EQ(style.FormatValue(-1234.5, 2), QStringLiteral("1234.50"));
    style.SetZeroEmpty(true);
    EXPECT_EQ(style.FormatValue(0, 2), QString());
    // ParseValue drops thousands commas, and text that is not a number parses as 0.
    EXPECT_EQ(TCurrencyStyle::ParseValue(QStringLiteral("1,234.50")), 1234.5);
    EXPECT_EQ(TCurrencyStyle::ParseValue(QStringLiteral("abc")), 0.0);
    // SetValue splits the value into a magnitude and a sign of -1, while Value still returns the
    // signed number.
    style.SetValue(-12.5);
    EXPECT_EQ(style.Magnitude(), 12.5);
    EXPECT_EQ(style.Sign(), -1);
    EXPECT_EQ(style.Value(), -12.5);
}

TEST(CurrencyStyleTest, CurrencyFontLosesItsStyleAndIsMeasured)
{
    TCurrencyStyle style;
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(20);
    font.setBold(true);
    font.setItalic(true);
    // Setting the font strips bold and italic. The Latin and Chinese character widths are then
    // measured from it, with the Chinese one wider.
    style.SetCurrencyFont(font);
    EXPECT_FALSE(style.CurrencyFont().bold());
    EXPECT_FALSE(style.CurrencyFont().italic());
    EXPECT_GT(style.ENGWidth(), 5);
    EXPECT_GT(style.CHNWidth(), style.ENGWidth());
}

} // namespace
} // namespace kv::test
