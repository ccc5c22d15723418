/*
 * Holds one buffered row of cells and writes it to libxlsxwriter when a later row is touched or
 * the sheet is flushed. XlsxCell::setValue checks an automation value and sorts it into a kind.
 * cellForWrite enforces top-down row order and grows the row buffer. writeRow hands each touched
 * cell to writeCell, which fills in a date format, gets the format from the book's cache and calls
 * the matching libxlsxwriter writer. The worksheet itself is added to the book only on the first
 * written row or on flush.
 */
#include "output/XlsxSheet.h"

#include "output/XlsxBook.h"
#include "platform/automation/AutomationError.h"

#include <QStringEncoder>
#include <cmath>
#include <xlsxwriter.h>

namespace kv {

namespace {

const QDate FirstSpreadsheetDate(1900, 1, 1);

// The look a date or time value takes in a cell that has no number format, as
// a spreadsheet application gives it.
QString defaultDateFormat(const QDateTime& value)
{
    // A value at exactly midnight shows as a date alone; any other time also shows hours and
    // minutes.
    return value.time() == QTime(0, 0) ? QStringLiteral("yyyy/m/d") : QStringLiteral("yyyy/m/d h:mm");
}

lxw_datetime spreadsheetDateOf(const QDateTime& value)
{
    lxw_datetime date{};
    value.date().getDate(&date.year, &date.month, &date.day);
    const QTime time = value.time();
    date.hour = time.hour();
    date.min = time.minute();
    // Milliseconds become fractional seconds: 15 s and 250 ms give sec 15.25.
    date.sec = time.second() + time.msec() / 1000.0;
    return date;
}

void check(lxw_error result)
{
    if (result != LXW_NO_ERROR)
        throw AutomationError(QString::fromUtf8(lxw_strerror(result)));
}

} // namespace

void XlsxCell::setValue(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
        // Only the text is cleared; number and dateTime stay, because writeCell reads neither for
        // a blank.
        kind = Kind::Blank;
        text.clear();
        return;
    case VarType::Bool:
        kind = Kind::Boolean;
        // Booleans share the number field as 1 or 0; value() turns it back into a bool.
        number = value.toBool() ? 1 : 0;
        return;
    case VarType::Int32:
    case VarType::Int64:
    case VarType::Double: {
        const double converted = value.toDouble();
        // Every refusal throws before any field changes, so a failed set leaves the cell as it
        // was.
        if (!std::isfinite(converted))
            throw AutomationError(QStringLiteral("A cell cannot hold the number %1").arg(converted));
        kind = Kind::Number;
        number = converted;
        return;
    }
    case VarType::String: {
        const QString* given = value.stringValue();
        // QString::size counts UTF-16 units, so a character outside the basic plane counts as two.
        if (given->size() > XlsxSheet::MaxTextLength)
            throw AutomationError(QStringLiteral("A cell holds at most %1 characters, not %2")
                                      .arg(XlsxSheet::MaxTextLength)
                                      .arg(given->size()));
        kind = Kind::Text;
        text = *given;
        return;
    }
    case VarType::Date: {
        const QDateTime given = value.toDateTime();
        if (!given.isValid() || given.date() < FirstSpreadsheetDate)
            throw AutomationError(QStringLiteral("A cell cannot hold the date %1").arg(given.toString(Qt::ISODate)));
        kind = Kind::DateTime;
        dateTime = given;
        return;
    }
    default:
        throw AutomationError(QStringLiteral("A cell cannot hold a value of type %1").arg(value.typeName()));
    }
}

Variant XlsxCell::value() const
{
    switch (kind) {
    case Kind::Number: return Variant(number);
    case Kind::Text: return Variant(text);
    case Kind::DateTime: return Variant(dateTime);
    case Kind::Boolean: return Variant(number != 0);
    case Kind::Blank: break;
    }
    return {};
}

XlsxSheet::XlsxSheet(XlsxBook& book, QString name)
    : book_(&book), name_(std::move(name))
{
}

XlsxBook& XlsxSheet::book() const
{
    if (!book_)
        throw AutomationError(QStringLiteral("The sheet %1 belongs to a closed workbook").arg(name_));
    return *book_;
}

void XlsxSheet::setName(const QString& name)
{
    // Setting the same name does nothing, even on a closed book or a sheet already written.
    if (name == name_)
        return;
    lxw_workbook* workbook = book().workbook();
    if (worksheet_)
        throw AutomationError(QStringLiteral("The sheet %1 cannot be renamed once rows are written").arg(name_));
    // libxlsxwriter's rules for sheet names decide here; a refused name leaves name_ unchanged.
    check(workbook_validate_sheet_name(workbook, name.toUtf8().constData()));
    name_ = name;
}

void XlsxSheet::checkAddress(int row, int column)
{
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
        throw AutomationError(QStringLiteral("There is no cell (%1, %2)").arg(row).arg(column));
}

XlsxCell& XlsxSheet::cellForWrite(int row, int column)
{
    checkAddress(row, column);
    // Throws on a closed book before the buffer changes.
    book().workbook();
    if (row != bufferedRow_) {
        // Example: rows 1 and 2 are written and row 3 is buffered; touching row 2 throws here,
        // because 2 <= lastRow_, which is 2.
        if (row <= lastRow_)
            throw AutomationError(QStringLiteral("Row %1 is already written: rows are written from the top down, "
                                                 "and row %2 came after it")
                                      .arg(row)
                                      .arg(std::max(bufferedRow_, lastRow_)));
        writeRow();
        bufferedRow_ = row;
    }
    // Grows to at least the column, doubling to spare resizes: size 4 and column 5 give 8; size 0
    // and column 3 give 3.
    if (column > int(cells_.size()))
        cells_.resize(std::max<std::size_t>(column, cells_.size() * 2));
    usedColumns_ = std::max(usedColumns_, column);
    XlsxCell& cell = cells_[column - 1];
    // Marks the cell for writeRow; columns up to usedColumns_ that are never touched stay empty in
    // the file.
    cell.touched = true;
    return cell;
}

const XlsxCell* XlsxSheet::bufferedCell(int row, int column) const
{
    if (row != bufferedRow_ || column < 1 || column > usedColumns_ || !cells_[column - 1].touched)
        return nullptr;
    return &cells_[column - 1];
}

void XlsxSheet::flush()
{
    book().workbook();
    writeRow();
    // Adds the sheet even when it never got a row, so a saved book keeps its empty sheets.
    worksheet();
}

lxw_worksheet* XlsxSheet::worksheet()
{
    if (!worksheet_) {
        // Sheets enter the workbook in the order in which this first runs for each of them.
        worksheet_ = workbook_add_worksheet(book().workbook(), name_.toUtf8().constData());
        if (!worksheet_)
            throw AutomationError(QStringLiteral("Cannot add the sheet %1").arg(name_));
    }
    return worksheet_;
}

void XlsxSheet::writeRow()
{
    if (bufferedRow_ == 0)
        return;
    for (int column = 1; column <= usedColumns_; ++column) {
        XlsxCell& cell = cells_[column - 1];
        if (cell.touched)
            writeCell(column, cell);
        // Resets every cell up to usedColumns_, touched or not, so the next row starts blank and
        // with the default style.
        cell = XlsxCell();
    }
    // lastRow_ only rises here; cellForWrite refuses any row at or below it.
    lastRow_ = bufferedRow_;
    bufferedRow_ = 0;
    usedColumns_ = 0;
}

void XlsxSheet::writeCell(int column, XlsxCell& cell)
{
    const lxw_row_t row = lxw_row_t(bufferedRow_ - 1);
    const lxw_col_t col = lxw_col_t(column - 1);
    // A date cell without a number format gets one in its own style, so it shows as a date and
    // shares the cached format.
    if (cell.kind == XlsxCell::Kind::DateTime && cell.style.numberFormat.isEmpty())
        cell.style.numberFormat = defaultDateFormat(cell.dateTime);
    lxw_format* format = book().formats().formatFor(cell.style, column - 1);
    lxw_worksheet* sheet = worksheet();
    switch (cell.kind) {
    case XlsxCell::Kind::Blank:
        check(worksheet_write_blank(sheet, row, col, format));
        break;
    case XlsxCell::Kind::Number:
        check(worksheet_write_number(sheet, row, col, cell.number, format));
        break;
    case XlsxCell::Kind::Text: {
        QStringEncoder toUtf8(QStringConverter::Utf8);
        // requiredSpace is an upper bound on the bytes, and the extra byte holds the terminator;
        // utf8_ keeps its capacity from cell to cell.
        utf8_.resize(toUtf8.requiredSpace(cell.text.size()) + 1);
        char* end = toUtf8.appendToBuffer(utf8_.data(), cell.text);
        *end = '\0';
        check(worksheet_write_string(sheet, row, col, utf8_.constData(), format));
        break;
    }
    case XlsxCell::Kind::Boolean:
        check(worksheet_write_boolean(sheet, row, col, cell.number != 0, format));
        break;
    case XlsxCell::Kind::DateTime: {
        lxw_datetime date = spreadsheetDateOf(cell.dateTime);
        check(worksheet_write_datetime(sheet, row, col, &date, format));
        break;
    }
    }
}

} // namespace kv
