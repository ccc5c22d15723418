/*
 * Answers a cell's "Font" for one cell of an XlsxSheet. Reads look the cell up with bufferedCell
 * and fall back to a default style, so a read never creates a cell. Every write goes through
 * cellForWrite and changes that cell's style in place. The shared XlsxBook stays alive as long as
 * the font is held, and SpreadsheetRange moves one font from cell to cell with moveTo.
 */
#include "output/SpreadsheetFont.h"

#include "output/SpreadsheetMember.h"
#include "output/XlsxBook.h"

namespace kv {

using spreadsheet::named;

namespace {

const QLatin1StringView Name("Name");
const QLatin1StringView Size("Size");
const QLatin1StringView FontStyle("FontStyle");
const QLatin1StringView Bold("Bold");
const QLatin1StringView Italic("Italic");
const QLatin1StringView Underline("Underline");
const QLatin1StringView Strikethrough("Strikethrough");
const QLatin1StringView Color("Color");

QString fontStyleText(const XlsxCellStyle& style)
{
    // Only bold and italic decide the text, so a style with neither reads back as Regular.
    if (style.bold && style.italic)
        return QStringLiteral("Bold Italic");
    if (style.bold)
        return QStringLiteral("Bold");
    return style.italic ? QStringLiteral("Italic") : QStringLiteral("Regular");
}

void applyFontStyle(XlsxCellStyle& style, const QString& text)
{
    // Both flags are set from the text each time, so "Regular" clears them and "Bold Italic" sets
    // both. The matches are substrings, so "Bold Oblique" also counts as italic.
    style.bold = text.contains(QLatin1StringView("bold"), Qt::CaseInsensitive) || text.contains(QStringLiteral("粗"));
    style.italic = text.contains(QLatin1StringView("italic"), Qt::CaseInsensitive)
                   || text.contains(QLatin1StringView("oblique"), Qt::CaseInsensitive)
                   || text.contains(QStringLiteral("斜"));
}

} // namespace

SpreadsheetFont::SpreadsheetFont(std::shared_ptr<XlsxBook> book, XlsxSheet& sheet, int row, int column)
    : book_(std::move(book)), sheet_(sheet), row_(row), column_(column)
{
}

XlsxCellStyle& SpreadsheetFont::style()
{
    return sheet_.cellForWrite(row_, column_).style;
}

XlsxCellStyle SpreadsheetFont::currentStyle() const
{
    const XlsxCell* cell = sheet_.bufferedCell(row_, column_);
    return cell ? cell->style : XlsxCellStyle();
}

Variant SpreadsheetFont::invoke(const QString& name, std::vector<Variant>& arguments)
{
    // Any call without arguments reads the property of that name; a call with arguments raises.
    if (arguments.empty())
        return getProperty(name);
    spreadsheet::unknownMethod(name, className());
}

Variant SpreadsheetFont::getProperty(const QString& name)
{
    const XlsxCellStyle style = currentStyle();
    if (named(name, Name))
        return Variant(style.fontName);
    if (named(name, Size))
        return Variant(style.fontSize);
    if (named(name, FontStyle))
        return Variant(fontStyleText(style));
    if (named(name, Bold))
        return Variant(style.bold);
    if (named(name, Italic))
        return Variant(style.italic);
    if (named(name, Underline))
        return Variant(style.underline);
    if (named(name, Strikethrough))
        return Variant(style.strikethrough);
    // The automatic color reads back as 0.
    if (named(name, Color))
        return Variant(style.color == XlsxCellStyle::AutomaticColor ? 0 : style.color);
    spreadsheet::unknownProperty(name, className());
}

void SpreadsheetFont::setProperty(const QString& name, const Variant& value)
{
    // The members most written first: every cell of an export sets its font.
    if (named(name, Name)) {
        // Each branch calls style() once, which makes the cell count as written even when the
        // value is unchanged.
        style().fontName = value.toString();
    } else if (named(name, Underline)) {
        style().underline = value.toInt();
    } else if (named(name, Strikethrough)) {
        style().strikethrough = value.toBool();
    } else if (named(name, Size)) {
        style().fontSize = value.toDouble();
    } else if (named(name, FontStyle)) {
        applyFontStyle(style(), value.toString());
    } else if (named(name, Color)) {
        // Only the low 24 bits are kept, so -1 is stored as 0xFFFFFF.
        style().color = value.toInt() & 0xFFFFFF;
    } else if (named(name, Bold)) {
        style().bold = value.toBool();
    } else if (named(name, Italic)) {
        style().italic = value.toBool();
    } else {
        throw AutomationError(
            QStringLiteral("Property '%1' cannot be written on automation object %2").arg(name, className()));
    }
}

bool SpreadsheetFont::hasMember(const QString& name) const
{
    // Matching ignores case, as every getter and setter here does.
    return spreadsheet::namedAnyOf(name, {Name, Size, FontStyle, Bold, Italic, Underline, Strikethrough, Color});
}

} // namespace kv
