/*
 * Converts full dates and date-times between stored text ("YYYYMMDD", followed by "hhmmssmmm" for
 * date-times), QDate values, display text and typed text, in the layout of the settings' date
 * kind. It also builds edit masks and checks stored dates against the accepted range.
 * formatDateParts and readTypedParts hold the per-kind layouts, and orderParts maps typing order
 * back to year, month and day. readDigits is the strict digit reader that the date-part functions
 * also use.
 */
#include "framework/data/DateTextFormat.h"

#include "framework/data/TextHelpers.h"

namespace kv {

namespace {

// Stored dates are 8-digit texts, so comparing them as text orders them like dates; these bounds
// close the accepted range.
const QString kEarliestDate = QStringLiteral("17530101");
const QString kLatestDate = QStringLiteral("99991231");
const QString kMaskTail = QStringLiteral(";1; ");

// The date part of a display in the order and widths of the kind; empty for a
// kind without a layout.
QString formatDateParts(const QDate& date, int kind, const QString& separator)
{
    const int year = date.year();
    const QString month = zeroPadded(date.month(), 2);
    const QString day = zeroPadded(date.day(), 2);
    switch (kind) {
    case dt_YYYYMMDD:
        return zeroPadded(year, 4) + separator + month + separator + day;
    case dt_MMDDYYYY:
        return month + separator + day + separator + zeroPadded(year, 4);
    case dt_DDMMYYYY:
        return day + separator + month + separator + zeroPadded(year, 4);
    case dt_YYMMDD:
        // Republic-era years are shown less RepublicEraOffset, padded to 2 or 3 digits.
        return zeroPadded(year - RepublicEraOffset, 2) + separator + month + separator + day;
    case dt_YYYMMDD:
        return zeroPadded(year - RepublicEraOffset, 3) + separator + month + separator + day;
    default:
        return {};
    }
}

QString formatTime(const QTime& time)
{
    // The time reads hh:mm:ss:mmm, with the milliseconds after a colon rather than a dot.
    return zeroPadded(time.hour(), 2) + QLatin1Char(':') + zeroPadded(time.minute(), 2) + QLatin1Char(':')
           + zeroPadded(time.second(), 2) + QLatin1Char(':') + zeroPadded(time.msec(), 3);
}

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Picks year, month and day out of the three typed parts by the kind's order.
DateParts orderParts(int first, int second, int third, int kind)
{
    // Example: with dt_DDMMYYYY, the typed parts 31, 12, 2023 give year 2023, month 12 and day 31.
    switch (kind) {
    case dt_MMDDYYYY:
        return {third, first, second};
    case dt_DDMMYYYY:
        return {third, second, first};
    case dt_YYMMDD:
    case dt_YYYMMDD:
        return {first + RepublicEraOffset, second, third};
    default:
        return {first, second, third};
    }
}

// A stored piece: missing counts as 0, anything but digits as unreadable (-1).
int readStoredPiece(const QString& stored, int position, int length)
{
    const QString piece = stored.mid(position, length);
    // In a short stored text, such as a date without its time part, the missing pieces read as 0.
    return piece.isEmpty() ? 0 : readDigits(piece);
}

// The three numbers of a typed date in typing order: split at the whole
// separator, or without one cut at the widths of the kind's mask (4, 2, 2 for
// year first; 2, 2, 4 for year last; 2 or 3 digits of Republic-era years);
// `unreadable` for a part that is no number.
void readTypedParts(const QString& text, const DateTextSettings& settings, int unreadable, int (&parts)[3])
{
    const QString& separator = settings.separator;
    if (separator.isEmpty()) {
        const qsizetype yearMaskWidth = yearMaskPart(settings.kind).size();
        // A kind whose year mask is empty falls back to 4 year digits.
        const qsizetype yearWidth = yearMaskWidth > 0 ? yearMaskWidth : 4;
        const bool yearLast = settings.isYearLast();
        // Example: with a year-last kind and no separator, "12312023" is cut into "12", "31" and
        // "2023".
        const qsizetype widths[3] = {yearLast ? 2 : yearWidth, 2, yearLast ? yearWidth : 2};
        qsizetype position = 0;
        for (int index = 0; index < 3; ++index) {
            parts[index] = toIntOr(text.mid(position, widths[index]), unreadable);
            position += widths[index];
        }
        return;
    }
    for (int index = 0; index < 3; ++index)
        parts[index] = toIntOr(nthPart(text, separator, index + 1), unreadable);
}

} // namespace

int readDigits(const QString& text)
{
    // More than 9 digits could overflow an int, so such text counts as unreadable; 999999999 is
    // the largest value read.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    int value = 0;
    for (const QChar character : text) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return -1;
        value = value * 10 + (character.unicode() - '0');
    }
    return value;
}

QDate storedTextToDate(const QString& stored)
{
    if (stored.size() != 8)
        return {};
    const int year = readDigits(stored.left(4));
    const int month = readDigits(stored.mid(4, 2));
    const int day = readDigits(stored.mid(6, 2));
    // A non-digit or zero part gives an invalid date, and QDate itself refuses an impossible day
    // such as "20230231".
    if (year <= 0 || month <= 0 || day <= 0)
        return {};
    return QDate(year, month, day);
}

QString dateDisplayText(const QString& stored, const DateTextSettings& settings)
{
    return dateDisplayText(storedTextToDate(stored), settings);
}

QString dateDisplayText(const QDate& date, const DateTextSettings& settings)
{
    if (!date.isValid())
        return {};
    return formatDateParts(date, settings.kind, settings.displaySeparator());
}

QString dateEntryToStored(const QString& typed, const DateTextSettings& settings)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    int parts[3];
    // Unreadable parts read as 0 here, so any of them clears the field instead of storing a wrong
    // date.
    readTypedParts(text, settings, 0, parts);
    if (parts[0] <= 0 || parts[1] <= 0 || parts[2] <= 0)
        return {};
    const DateParts date = orderParts(parts[0], parts[1], parts[2], settings.kind);
    // The calendar is not checked here: "31/02/2023" is stored as "20230231" and left for
    // passesDateCheck to refuse.
    return zeroPadded(date.year, 4) + zeroPadded(date.month, 2) + zeroPadded(date.day, 2);
}

QDate dateEntryToDate(const QString& typed, const DateTextSettings& settings)
{
    int parts[3];
    readTypedParts(typed.trimmed(), settings, -1, parts);
    if (parts[0] <= 0 || parts[1] <= 0 || parts[2] <= 0)
        return {};
    const DateParts date = orderParts(parts[0], parts[1], parts[2], settings.kind);
    const QDate firstOfMonth(date.year, date.month, 1);
    // Only the month is checked. The day is added to the month's first day, so an overflowing day
    // rolls forward: day 31 of February 2023 becomes 3 March 2023.
    if (!firstOfMonth.isValid())
        return {};
    return firstOfMonth.addDays(date.day - 1);
}

bool passesDateCheck(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return true;
    // Blank text passes. Any other text must be a real date that lies within the bounds, compared
    // as text.
    return storedTextToDate(stored).isValid() && stored >= kEarliestDate && stored <= kLatestDate;
}

bool passesDateCheck(const QDate& date)
{
    // An invalid (null) date counts as no date and passes.
    return !date.isValid() || passesDateCheck(date.toString(QStringLiteral("yyyyMMdd")));
}

QString dateEditMask(const DateTextSettings& settings)
{
    const QString& separator = settings.separator;
    const QString twoDigits = QStringLiteral("99");
    const QString year = yearMaskPart(settings.kind);
    if (settings.isYearLast())
        return twoDigits + separator + twoDigits + separator + year + kMaskTail;
    return year + separator + twoDigits + separator + twoDigits + kMaskTail;
}

QString blankMaskText(const QString& mask)
{
    const QString pattern = nthPart(mask, QStringLiteral(";"), 1);
    const QString blankSection = nthPart(mask, QStringLiteral(";"), 3);
    // Example: the mask "99/99/9999;1; " gives the pattern "99/99/9999" and the blank ' ', so the
    // text becomes "  /  /    ".
    const QChar blank = blankSection.isEmpty() ? QLatin1Char(' ') : blankSection.at(0);
    QString text = pattern;
    for (QChar& character : text) {
        if (character == QLatin1Char('9') || character == QLatin1Char('0') || character == QLatin1Char('#'))
            character = blank;
    }
    return text;
}

QString dateTimeDisplayText(const QString& stored, const DateTextSettings& settings)
{
    // Stored date-times are read as YYYYMMDDhhmmssmmm: pieces of 4, 2, 2, 2, 2, 2 and 3
    // characters, starting at offsets 0 to 14.
    const int pieces[7] = {readStoredPiece(stored, 0, 4),  readStoredPiece(stored, 4, 2),
                           readStoredPiece(stored, 6, 2),  readStoredPiece(stored, 8, 2),
                           readStoredPiece(stored, 10, 2), readStoredPiece(stored, 12, 2),
                           readStoredPiece(stored, 14, 3)};
    for (const int piece : pieces) {
        // A non-digit anywhere makes the whole display empty.
        if (piece < 0)
            return {};
    }
    const QTime time(pieces[3], pieces[4], pieces[5], pieces[6]);
    if (!time.isValid())
        return {};
    // When a date part is zero, only the time is shown, and nothing at all when the time is
    // midnight.
    if (pieces[0] == 0 || pieces[1] == 0 || pieces[2] == 0)
        return time == QTime(0, 0) ? QString() : formatTime(time);
    const QDate date(pieces[0], pieces[1], pieces[2]);
    if (!date.isValid())
        return {};
    return dateTimeDisplayText(QDateTime(date, time), settings);
}

QString dateTimeDisplayText(const QDateTime& moment, const DateTextSettings& settings)
{
    if (!moment.isValid())
        return {};
    const QString date = formatDateParts(moment.date(), settings.kind, settings.displaySeparator());
    // A kind without a layout shows no date-time at all, not even the time alone.
    return date.isEmpty() ? QString() : date + QLatin1Char(' ') + formatTime(moment.time());
}

} // namespace kv
