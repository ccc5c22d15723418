/*
 * Writes export cells straight into a file through TXLSExport, turning the export's 1-based rows
 * and columns into 0-based ones. The date format is built once from the date settings, and
 * emphasis is ignored. save closes the file and raises on failure.
 */
#include "output/PlainSheetWriter.h"

#include "output/ExportColumn.h"
#include "output/SpreadsheetApplication.h"
#include "output/SpreadsheetFormats.h"
#include "platform/automation/AutomationError.h"

namespace kv {

namespace {

QString numberFormatOf(const ExportCell& cell)
{
    // Numbers without fixed decimals get no format, keeping the file's default look.
    if (cell.decimals < 0)
        return {};
    return numberFormatText(cell.decimals, cell.thousands ? QStringLiteral(",") : QString(), excel::tp_Number4);
}

} // namespace

PlainSheetWriter::PlainSheetWriter(const QString& fileName, const DateTextSettings& dateSettings)
    : fileName_(fileName),
      dateFormat_(dateFormatText(dateTypeOfCompanyKind(dateSettings.kind), dateSettings.displaySeparator()))
{
}

bool PlainSheetWriter::open(QString& reason)
{
    if (file_.Open(fileName_))
        return true;
    reason = file_.ErrorText();
    return false;
}

void PlainSheetWriter::writeTitle(int row, int column, const QString& title)
{
    // Row 1, column 1 lands at (0, 0); WriteCell takes the row before the text and the column
    // after it.
    file_.WriteCell(TXLSExport::ctText, row - 1, title, column - 1);
}

void PlainSheetWriter::writeCell(int row, int column, const ExportCell& cell, bool)
{
    switch (cell.kind) {
    case ExportCell::Kind::Empty: break;
    case ExportCell::Kind::Text: file_.WriteCell(TXLSExport::ctText, row - 1, cell.text, column - 1); break;
    case ExportCell::Kind::Number: file_.WriteNumber(row - 1, column - 1, cell.number, numberFormatOf(cell)); break;
    case ExportCell::Kind::Integer: file_.WriteNumber(row - 1, column - 1, double(cell.integer)); break;
    case ExportCell::Kind::Date: file_.WriteDate(row - 1, column - 1, cell.date, dateFormat_); break;
    }
}

void PlainSheetWriter::save()
{
    // A failed close becomes an AutomationError carrying the file's error text.
    if (!file_.Close())
        throw AutomationError(file_.ErrorText());
}

void PlainSheetWriter::showSaved()
{
    SpreadsheetApplication::show(fileName_);
}

void PlainSheetWriter::discard()
{
    file_.Discard();
}

} // namespace kv
