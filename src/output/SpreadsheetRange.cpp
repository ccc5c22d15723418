/*
 * Answers a cell range for one cell of an XlsxSheet, and can be moved to another cell with moveTo
 * instead of being made again. Value and the number format live in the sheet's buffered cell:
 * reads use bufferedCell and never create a cell, while writes use cellForWrite. Font hands out a
 * SpreadsheetFont for the same cell.
 */
#include "output/SpreadsheetRange.h"

#include "output/SpreadsheetFont.h"
#include "output/SpreadsheetMember.h"
#include "output/XlsxBook.h"

namespace kv {

using spreadsheet::named;
using spreadsheet::namedAnyOf;

namespace {

const QLatin1StringView GeneralFormat("General");

bool isGeneralFormat(const QString& format)
{
    const QString local = QStringLiteral("G/通用格式");
    // The length check turns most formats away before any comparison. "General" matches in any
    // case, the local text only exactly.
    if (format.size() != GeneralFormat.size() && format.size() != local.size())
        return false;
    return format.compare(GeneralFormat, Qt::CaseInsensitive) == 0 || format == local;
}

} // namespace

SpreadsheetRange::SpreadsheetRange(std::shared_ptr<XlsxBook> book, XlsxSheet& sheet, int row, int column)
    : book_(std::move(book)), sheet_(sheet), row_(row), column_(column)
{
    // Every address passes XlsxSheet::checkAddress before it is stored, here and in moveTo.
    XlsxSheet::checkAddress(row, column);
}

void SpreadsheetRange::moveTo(int row, int column)
{
    XlsxSheet::checkAddress(row, column);
    row_ = row;
    column_ = column;
}

DispatchPtr SpreadsheetRange::font()
{
    // A font held only here is moved to the current cell. While a caller still holds it, a new one
    // is made, so the caller's font keeps its own cell.
    if (font_ && font_.use_count() == 1)
        font_->moveTo(row_, column_);
    else
        font_ = std::make_shared<SpreadsheetFont>(book_, sheet_, row_, column_);
    return font_;
}

Variant SpreadsheetRange::invoke(const QString& name, std::vector<Variant>& arguments)
{
    if (named(name, QLatin1StringView("Select"))) {
        // Select moves nothing; it only calls the book's workbook() and answers True.
        book_->workbook();
        return Variant(true);
    }
    // A call without arguments reads the property of that name; a call with arguments raises.
    if (arguments.empty())
        return getProperty(name);
    spreadsheet::unknownMethod(name, className());
}

Variant SpreadsheetRange::getProperty(const QString& name)
{
    // Font is answered before the cell lookup, so it works for a cell never written.
    if (named(name, QLatin1StringView("Font")))
        return Variant(font());
    const XlsxCell* cell = sheet_.bufferedCell(row_, column_);
    if (named(name, QLatin1StringView("Value")))
        return cell ? cell->value() : Variant();
    if (namedAnyOf(name, {QLatin1StringView("NumberFormatLocal"), QLatin1StringView("NumberFormat")}))
        return Variant(cell && !cell->style.numberFormat.isEmpty() ? cell->style.numberFormat : QString(GeneralFormat));
    spreadsheet::unknownProperty(name, className());
}

void SpreadsheetRange::setProperty(const QString& name, const Variant& value)
{
    if (named(name, QLatin1StringView("Value"))) {
        sheet_.cellForWrite(row_, column_).setValue(value);
        return;
    }
    if (namedAnyOf(name, {QLatin1StringView("NumberFormatLocal"), QLatin1StringView("NumberFormat")})) {
        const QString format = value.toString();
        // A general format is stored as an empty one, which reads back as "General".
        sheet_.cellForWrite(row_, column_).style.numberFormat = isGeneralFormat(format) ? QString() : format;
        return;
    }
    throw AutomationError(
        QStringLiteral("Property '%1' cannot be written on automation object %2").arg(name, className()));
}

bool SpreadsheetRange::hasMember(const QString& name) const
{
    return namedAnyOf(name, {QLatin1StringView("Select"), QLatin1StringView("Value"), QLatin1StringView("Font"),
                             QLatin1StringView("NumberFormatLocal"), QLatin1StringView("NumberFormat")});
}

} // namespace kv
