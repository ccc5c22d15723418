/*
 * Writes export cells into the spreadsheet application through the caller's TOLEExcel component.
 * The constructor sets the component's date type and separator once, for every later date. open
 * connects and starts a workbook. Each number write first sets the component's decimals and
 * thousands sign, which stay on the component between calls. discard disconnects.
 */
#include "output/FormattedSheetWriter.h"

#include "output/ExportColumn.h"
#include "output/TOLEExcel.h"
#include "platform/automation/AutomationError.h"

namespace kv {

FormattedSheetWriter::FormattedSheetWriter(TOLEExcel& excel, const QString& fileName, const QFont& font,
                                           const DateTextSettings& dateSettings)
    : excel_(excel), fileName_(fileName), font_(font), boldFont_(font)
{
    boldFont_.setBold(true);
    excel_.DateType = dateTypeOfCompanyKind(dateSettings.kind);
    excel_.DateSeparator = dateSettings.displaySeparator();
}

bool FormattedSheetWriter::open(QString& reason)
{
    try {
        excel_.Connect(true);
        excel_.NewBook();
    } catch (const AutomationError& error) {
        reason = error.message();
        return false;
    }
    // Connecting can succeed without giving a sheet, which counts as a failed open.
    if (excel_.Sheet())
        return true;
    reason = QStringLiteral("no workbook");
    return false;
}

void FormattedSheetWriter::writeTitle(int row, int column, const QString& title)
{
    excel_.WriteText(row, column, &boldFont_, true, title);
}

void FormattedSheetWriter::writeCell(int row, int column, const ExportCell& cell, bool emphasised)
{
    if (cell.kind == ExportCell::Kind::Empty)
        return;
    try {
        writeValue(row, column, cell, emphasised ? boldFont_ : font_);
    } catch (const AutomationError&) {
        // A refused cell gets the marker text with no font; if that write also fails, the error
        // leaves writeCell.
        excel_.WriteText(row, column, nullptr, false, QLatin1String(UnwritableCellText));
    }
}

void FormattedSheetWriter::writeValue(int row, int column, const ExportCell& cell, const QFont& font)
{
    switch (cell.kind) {
    case ExportCell::Kind::Empty:
        break;
    case ExportCell::Kind::Text:
        excel_.WriteText(row, column, &font, true, cell.text);
        break;
    case ExportCell::Kind::Integer:
        // Whole numbers always get 0 decimals and no thousands sign.
        setNumberLook(0, false);
        excel_.WriteNumber(row, column, &font, true, double(cell.integer));
        break;
    case ExportCell::Kind::Number:
        setNumberLook(cell.decimals, cell.thousands);
        // The fourth argument is true only when the column fixed its decimals, matching
        // setNumberLook, which leaves the component alone for -1.
        excel_.WriteNumber(row, column, &font, cell.decimals >= 0, cell.number);
        break;
    case ExportCell::Kind::Date:
        excel_.WriteDate(row, column, &font, true, cell.date);
        break;
    }
}

void FormattedSheetWriter::setNumberLook(int decimals, bool thousands)
{
    if (decimals < 0)
        return;
    excel_.SetDecimals(decimals);
    excel_.SetThousandSign(thousands ? QStringLiteral(",") : QString());
}

void FormattedSheetWriter::save()
{
    excel_.SaveAs(fileName_);
}

void FormattedSheetWriter::showSaved()
{
    excel_.SetVisible(true);
}

void FormattedSheetWriter::discard()
{
    try {
        excel_.Connect(false);
    } catch (const AutomationError&) {
        // An application that fails to quit has lost nothing of ours: the file
        // is saved, or there is none.
    }
}

} // namespace kv
