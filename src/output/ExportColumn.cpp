/*
 * Turns each visible field of a grid into an export column, and reads one shown row of that column
 * into a typed ExportCell. The constructor classifies the field once, from its data type and
 * display format. For numbers it also settles the decimals and thousands sign, from that format or
 * from the money table. cellAt reads raw values for booleans, numbers and dates. It hands text
 * columns to textCellAt, which decides once, on the first non-empty text, whether the column shows
 * stored dates, and keeps that answer in shownDates_ for every later row.
 */
#include "output/ExportColumn.h"

#include "controls/TwwDBGrid.h"
#include "framework/data/DateTextFormat.h"
#include "framework/data/TdmSingle.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

namespace kv {

namespace {

// Earliest date written as a date; earlier values become text in cellAt or no date in
// storedDateAt.
const QDate FirstSpreadsheetDate(1900, 1, 1);

ExportColumn::Kind kindOf(const TField& field)
{
    const FieldType type = field.DataType();
    if (type == FieldType::Boolean)
        return ExportColumn::Kind::Boolean;
    // An integer field with a display format counts as a number, so the format's decimals and
    // thousands sign apply: "#,##0" gives Number with 0 decimals and a thousands sign.
    if (isIntegerType(type))
        return field.DisplayFormat().trimmed().isEmpty() ? ExportColumn::Kind::Integer : ExportColumn::Kind::Number;
    if (isNumericType(type))
        return ExportColumn::Kind::Number;
    if (isDateType(type))
        return ExportColumn::Kind::Date;
    return ExportColumn::Kind::Text;
}

bool isStoredDate(const QString& stored)
{
    // Only exactly eight characters, all digits, can be a stored date; the calendar check is left
    // to storedDateAt.
    if (stored.size() != 8)
        return false;
    for (const QChar character : stored)
        if (!character.isDigit())
            return false;
    return true;
}

// A date in any of the company's styles has 6 to 10 characters and starts with a digit.
bool looksLikeShownDate(const QString& text)
{
    return text.size() >= 6 && text.size() <= 10 && text.front().isDigit();
}

} // namespace

ExportColumn::ExportColumn(TwwDBGrid& grid, TField& field, const QHash<QString, int>& moneyDecimals)
    : grid_(&grid), field_(&field), kind_(kindOf(field))
{
    // A text column edited through a custom control exports the text the grid draws, not the
    // field's display text.
    comboText_ = kind_ == Kind::Text && grid.ControlTypeOf(field).control == TwwDBGrid::CellControl::CustomEdit;
    if (kind_ != Kind::Number)
        return;
    readDisplayFormat();
    const auto money = moneyDecimals.constFind(field.FieldName().toUpper());
    // The money table only fills decimals the display format left open: with no format, "AMOUNT"
    // mapped to 2 gets 2 decimals and a thousands sign, while a format "0.000" keeps its 3.
    if (decimals_ < 0 && money != moneyDecimals.constEnd()) {
        decimals_ = *money;
        thousands_ = true;
    }
}

QList<ExportColumn> ExportColumn::columnsOf(TwwDBGrid& grid, const QHash<QString, int>& moneyDecimals)
{
    QList<ExportColumn> columns;
    for (TField* field : grid.VisibleFields())
        if (field->FieldName().compare(QLatin1String(TdmSingle::SelectionFieldName), Qt::CaseInsensitive) != 0)
            columns.append(ExportColumn(grid, *field, moneyDecimals));
    return columns;
}

QString ExportColumn::title() const
{
    return field_->DisplayLabel();
}

// Fixed decimals ("#,##0.00": 2) carry over; optional ones ("#,##0.###") would
// show a bare decimal point on whole numbers in a spreadsheet, so such numbers
// keep the spreadsheet's own look.
void ExportColumn::readDisplayFormat()
{
    const QString format = field_->DisplayFormat().section(QLatin1Char(';'), 0, 0).trimmed();
    if (format.isEmpty())
        return;
    thousands_ = format.contains(QLatin1Char(','));
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    if (point < 0) {
        decimals_ = 0;
        return;
    }
    const QString fraction = format.mid(point + 1);
    // Any '#' after the point leaves decimals_ at -1, so the money table may still fill it; "0.00"
    // instead counts two zeros and gives 2.
    if (fraction.contains(QLatin1Char('#')))
        return;
    decimals_ = int(fraction.count(QLatin1Char('0')));
}

ExportCell ExportColumn::cellAt(int shownRow, const DateTextSettings& dateSettings,
                                const CellTextHook& cellText) const
{
    TClientDataSet& dataSet = *field_->DataSet();
    ExportCell cell;
    // Text columns go first, before the null check, because their cells come from shown text, and
    // an empty text ends as an Empty cell.
    if (kind_ == Kind::Text)
        return textCellAt(shownRow, dateSettings, cellText);
    if (dataSet.IsNullAt(shownRow, *field_))
        return cell;
    const Variant value = dataSet.ValueAt(shownRow, *field_);
    switch (kind_) {
    case Kind::Boolean:
        cell.kind = ExportCell::Kind::Text;
        cell.text = value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
        break;
    case Kind::Integer:
        cell.kind = ExportCell::Kind::Integer;
        cell.integer = value.toInt64();
        break;
    case Kind::Number:
        cell.kind = ExportCell::Kind::Number;
        cell.number = value.toDouble();
        cell.decimals = decimals_;
        cell.thousands = thousands_;
        break;
    case Kind::Date:
        cell.date = value.toDateTime();
        // Dates before FirstSpreadsheetDate fall back to the field's display text, so such a value
        // still shows.
        cell.kind = cell.date.date() >= FirstSpreadsheetDate ? ExportCell::Kind::Date : ExportCell::Kind::Text;
        if (cell.kind == ExportCell::Kind::Text)
            cell.text = dataSet.DisplayTextAt(shownRow, *field_);
        break;
    case Kind::Text:
        break;
    }
    return cell;
}

ExportCell ExportColumn::textCellAt(int shownRow, const DateTextSettings& dateSettings,
                                    const CellTextHook& cellText) const
{
    TClientDataSet& dataSet = *field_->DataSet();
    ExportCell cell;
    // Once the column is known to show dates, each row tries its stored value first; a row without
    // a valid one falls through to text.
    if (shownDates_ == ShownDates::Yes) {
        const QDate date = storedDateAt(shownRow);
        if (date.isValid()) {
            cell.kind = ExportCell::Kind::Date;
            // A spreadsheet date has no time zone; a local time would ask the
            // system for its zone at every cell.
            cell.date = QDateTime(date, QTime(0, 0), Qt::UTC);
            return cell;
        }
    }
    cell.kind = ExportCell::Kind::Text;
    cell.text = comboText_ ? grid_->CellText(shownRow, *field_) : dataSet.DisplayTextAt(shownRow, *field_);
    // Empty texts leave the question open, so the first row with text decides. On Yes the call
    // repeats, and since showsStoredDate already checked this row's stored date, it returns at the
    // date branch without recursing again.
    if (shownDates_ == ShownDates::Unknown && !cell.text.isEmpty()) {
        shownDates_ = showsStoredDate(shownRow, cell.text, dateSettings) ? ShownDates::Yes : ShownDates::No;
        if (shownDates_ == ShownDates::Yes)
            return textCellAt(shownRow, dateSettings, cellText);
    }
    // The hook only sees text cells, after date detection; an empty result turns the cell Empty
    // below.
    if (cellText)
        cell.text = cellText(dataSet, cell.text, field_->FieldName());
    if (cell.text.isEmpty())
        cell.kind = ExportCell::Kind::Empty;
    return cell;
}

// The stored "yyyymmdd" of the row as a date a spreadsheet can hold, or none.
QDate ExportColumn::storedDateAt(int shownRow) const
{
    const QString stored = field_->DataSet()->ValueAt(shownRow, *field_).toString();
    if (!isStoredDate(stored))
        return {};
    const QDate date = storedTextToDate(stored);
    return date.isValid() && date >= FirstSpreadsheetDate ? date : QDate();
}

bool ExportColumn::showsStoredDate(int shownRow, const QString& text, const DateTextSettings& dateSettings) const
{
    if (comboText_ || !field_->OnGetText || !looksLikeShownDate(text))
        return false;
    const QString stored = field_->DataSet()->ValueAt(shownRow, *field_).toString();
    // Needs an OnGetText handler and no combo text; the shown text must differ from the raw digits
    // and equal what dateDisplayText makes of them under the given settings.
    return storedDateAt(shownRow).isValid() && text != stored && text == dateDisplayText(stored, dateSettings);
}

} // namespace kv
