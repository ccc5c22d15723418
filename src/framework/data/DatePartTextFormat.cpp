/*
 * Converts stored partial dates (year-month, year, month-day, month, day) to display text, and
 * typed text back to stored text; it also checks stored values. Typed text is split at the
 * settings' separator, or by mask widths when there is none. Republic-era kinds shift the year by
 * RepublicEraOffset in each direction. The refusal functions answer a message code, or nothing
 * when the value passes.
 */
#include "framework/data/DatePartTextFormat.h"

#include "framework/data/DateTextFormat.h"
#include "framework/data/TextHelpers.h"

namespace kv {

namespace {

// These are the mask's trailing sections; the last one, a space, is the blank character that
// blankMaskText fills in.
const QString kMaskTail = QStringLiteral(";1; ");
const QString kTwoDigits = QStringLiteral("99");
const QChar kZero = QLatin1Char('0');

// Blank or text that sorts at or below "0" (a leading blank or sign): nothing typed.
bool isAtOrBelowZero(const QString& text)
{
    // This is an ordinal compare. "" and " 5" sort below "0" (a space precedes '0'), and "0"
    // equals it, so all three count as nothing typed; "5" does not.
    return text.compare(QStringLiteral("0")) <= 0;
}

struct TwoParts {
    QString first;
    QString second;
};

// Splits typed text at the separator; without one, the first part is the
// first `firstWidth` characters (the width of the mask's first part).
TwoParts splitTwo(const QString& typed, const QString& separator, int firstWidth)
{
    if (separator.isEmpty())
        return {typed.left(firstWidth).trimmed(), typed.mid(firstWidth).trimmed()};
    return {nthPart(typed, separator, 1).trimmed(), nthPart(typed, separator, 2).trimmed()};
}

} // namespace

QString yearMonthDisplayText(const QString& stored, const DateTextSettings& settings)
{
    if (stored.trimmed().isEmpty())
        return {};
    const QString yearText = stored.left(4);
    const QString month = stored.mid(4, 2);
    // Example: "202305" passes with year "2023" and month "05"; "    05" has a blank year and
    // displays as empty.
    if (isAtOrBelowZero(yearText) || isAtOrBelowZero(month))
        return {};
    const int year = readDigits(yearText);
    // readDigits gives -1 for any non-digit, so "20a305" shows nothing.
    if (year < 0)
        return {};
    const QString& separator = settings.separator;
    switch (settings.kind) {
    case dt_YYYYMMDD:
        return zeroPadded(year, 4) + separator + month;
    case dt_MMDDYYYY:
    case dt_DDMMYYYY:
        return month + separator + zeroPadded(year, 4);
    case dt_YYMMDD:
        // Republic-era kinds show the year less RepublicEraOffset; the three-digit kind pads it to
        // 3 digits.
        return QString::number(year - RepublicEraOffset) + separator + month;
    case dt_YYYMMDD:
        return zeroPadded(year - RepublicEraOffset, 3) + separator + month;
    default:
        return {};
    }
}

QString yearMonthEntryToStored(const QString& typed, const DateTextSettings& settings)
{
    const bool monthFirst = settings.isYearLast();
    // Without a separator, the first part is 2 characters wide for the month-first layout, or as
    // wide as the year mask otherwise.
    const int firstWidth = monthFirst ? 2 : int(yearMaskPart(settings.kind).size());
    const TwoParts parts = splitTwo(typed, settings.separator, firstWidth);
    if (isAtOrBelowZero(parts.first) || isAtOrBelowZero(parts.second))
        return {};
    const QString month = padLeft(monthFirst ? parts.first : parts.second, 2, kZero);
    // An unreadable year counts as 0 instead of clearing the field, so the value is still stored
    // and the refusal check sees it.
    int year = toIntOr(monthFirst ? parts.second : parts.first, 0);
    if (settings.isRepublicEra())
        year += RepublicEraOffset;
    // Example: "05/2023" with a year-last kind gives month "05" and year 2023, stored as "202305".
    return zeroPadded(year, 4) + month;
}

FieldRefusal yearMonthRefusal(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return std::nullopt;
    // A longer value would pass the part checks with digits the field then cuts off.
    if (stored.size() != 6)
        return InvalidYearMonthCode;
    const int year = readDigits(stored.left(4));
    // The floor of 1753 matches the earliest date that DateTextFormat accepts.
    if (year < 1753 || year > 9999)
        return InvalidYearMonthCode;
    const int month = readDigits(stored.mid(4, 2));
    if (month < 1 || month > 12)
        return InvalidMonthCode;
    return std::nullopt;
}

QString yearMonthEditMask(const DateTextSettings& settings)
{
    return yearMonthEditMask(settings.kind, settings.separator);
}

QString yearDisplayText(const QString& stored, const DateTextSettings& settings)
{
    const QString yearText = stored.left(4);
    if (isAtOrBelowZero(yearText))
        return {};
    const int year = readDigits(yearText);
    if (year < 0)
        return {};
    switch (settings.kind) {
    case dt_YYYYMMDD:
    case dt_MMDDYYYY:
    case dt_DDMMYYYY:
        return zeroPadded(year, 4);
    case dt_YYMMDD:
        return QString::number(year - RepublicEraOffset);
    case dt_YYYMMDD:
        return zeroPadded(year - RepublicEraOffset, 3);
    default:
        return {};
    }
}

QString yearEntryToStored(const QString& typed, const DateTextSettings& settings)
{
    // Blank or unreadable text counts as 0, so a blank entry stores a zero year, shifted by the
    // era offset for Republic-era kinds.
    int year = toIntOr(typed, 0);
    switch (settings.kind) {
    case dt_YYYYMMDD:
    case dt_MMDDYYYY:
    case dt_DDMMYYYY:
        break;
    case dt_YYMMDD:
    case dt_YYYMMDD:
        year += RepublicEraOffset;
        break;
    // Any other kind, dt_NoneCare included, clears the field.
    default:
        return {};
    }
    return zeroPadded(year, 4);
}

QString yearEditMask(const DateTextSettings& settings)
{
    return yearMaskPart(settings.kind) + kMaskTail;
}

QString monthDayDisplayText(const QString& stored, const DateTextSettings& settings)
{
    // Only a 4-character "MMDD" value is shown; anything else, even "512", displays as empty.
    if (stored.size() != 4 || stored.trimmed().isEmpty())
        return {};
    const QString month = stored.left(2);
    const QString day = stored.mid(2, 2);
    if (settings.kind == dt_DDMMYYYY)
        return day + settings.separator + month;
    return month + settings.separator + day;
}

QString monthDayEntryToStored(const QString& typed, const DateTextSettings& settings)
{
    // An untouched mask ("  /  " with "/" as the separator) counts as blank and clears the field.
    if (typed.trimmed().isEmpty() || typed == QStringLiteral("  ") + settings.separator + QStringLiteral("  "))
        return {};
    const TwoParts parts = splitTwo(typed, settings.separator, 2);
    const bool dayFirst = settings.kind == dt_DDMMYYYY;
    // Example: with dt_DDMMYYYY, "31/12" gives day "31" and month "12", stored as "1231"; "5/3" is
    // padded to "0305".
    const QString month = padLeft(dayFirst ? parts.second : parts.first, 2, kZero);
    const QString day = padLeft(dayFirst ? parts.first : parts.second, 2, kZero);
    return month + day;
}

FieldRefusal monthDayRefusal(const QString& stored, int year)
{
    if (stored.trimmed().isEmpty())
        return std::nullopt;
    // The value is checked as a full date in `year`. With 2023, "0229" becomes "20230229", which
    // is no real date and is refused; with 2024 it passes.
    if (!passesDateCheck(zeroPadded(year, 4) + stored))
        return InvalidDateCode;
    return std::nullopt;
}

QString monthDayEditMask(const DateTextSettings& settings)
{
    return kTwoDigits + settings.separator + kTwoDigits + kMaskTail;
}

QString twoDigitEditMask()
{
    return kTwoDigits + kMaskTail;
}

QString twoDigitEntryToStored(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return {};
    // Unreadable text becomes "00", which the check then refuses with a message
    // instead of the field being cleared without a word.
    return zeroPadded(toIntOr(typed, 0), 2);
}

namespace {

FieldRefusal numberRefusal(const QString& stored, int lowest, int highest, const QString& code)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A non-digit value reads as -1, which is below every lowest bound, so it is refused like an
    // out-of-range number.
    const int value = readDigits(text);
    if (value < lowest || value > highest)
        return code;
    return std::nullopt;
}

} // namespace

FieldRefusal dayRefusal(const QString& stored)
{
    return numberRefusal(stored, 1, 31, InvalidDateCode);
}

FieldRefusal monthRefusal(const QString& stored)
{
    return numberRefusal(stored, 1, 12, InvalidMonthCode);
}

} // namespace kv
