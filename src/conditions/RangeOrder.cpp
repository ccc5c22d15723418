/*
 * Decides whether the range panel's from and to texts are reversed. isReversedRange works by value
 * type: numbers and floats compare as numbers, strings compare as text, and dates are read through
 * readPanelDate into Julian days, or compared as text when no date type is set. For strings and
 * dates only, a blank-mask text or the discard value means the pair is never reversed.
 */
#include "conditions/RangeOrder.h"

#include "framework/data/TextHelpers.h"

#include <QStringList>
#include <limits>

namespace kv {

namespace {

// A sentinel for toIntOr, so a part that reads as the smallest int counts as unreadable.
constexpr int NoNumber = std::numeric_limits<int>::min();

// One separator: the day is missing, put it where the date type expects it.
QString completedWithDay(const QString& text, int dateType, const QString& sign)
{
    // e.g. "12/2024" with MMDDYYYY gives "12/01/2024", with DDMMYYYY "01/12/2024"; any other type
    // appends the day, "2024/12" giving "2024/12/01".
    switch (dateType) {
    case dt_MMDDYYYY: return text.left(2) + sign + QStringLiteral("01") + text.mid(2);
    case dt_DDMMYYYY: return QStringLiteral("01") + sign + text;
    default: return text + sign + QStringLiteral("01");
    }
}

QDate dateFromParts(int first, int second, int third, int dateType)
{
    switch (dateType) {
    case dt_YYYYMMDD: return QDate(first, second, third);
    case dt_MMDDYYYY: return QDate(third, first, second);
    case dt_DDMMYYYY: return QDate(third, second, first);
    case dt_YYMMDD:
    // Both short-year types add RepublicEraOffset to the first part; an impossible date gives an
    // invalid QDate.
    case dt_YYYMMDD: return QDate(first + RepublicEraOffset, second, third);
    default: return {};
    }
}

// A Julian day, or 0 for no date, so that "no date" sorts before every date.
qint64 dayNumber(const QDate& date)
{
    // Only the from date being unreadable never reverses the pair; a readable from with an
    // unreadable to compares above 0 and does.
    return date.isValid() ? date.toJulianDay() : 0;
}

bool isExempt(const QString& from, const QString& to, const RangeOrderSettings& settings)
{
    // The discard value is compared with each trimmed text exactly.
    return settings.useDiscard && (from.trimmed() == settings.discard || to.trimmed() == settings.discard);
}

bool isBlankMask(const QString& text, const RangeOrderSettings& settings)
{
    // Compared untrimmed, unlike readPanelDate, which trims both texts first.
    return text == settings.blankMaskText;
}

bool isReversedDate(const QString& from, const QString& to, const RangeOrderSettings& settings)
{
    if (!settings.autoChangeDateSite || isBlankMask(from, settings) || isBlankMask(to, settings))
        return false;
    if (isExempt(from, to, settings))
        return false;
    // Without a date type, the texts compare as strings: "9/1" is greater than "10/1".
    if (settings.dateType == dt_NoneCare)
        return from > to;
    return dayNumber(readPanelDate(from, settings)) > dayNumber(readPanelDate(to, settings));
}

double toDoubleOr(const QString& text, double fallback)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

} // namespace

QDate readPanelDate(const QString& text, const RangeOrderSettings& settings)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == settings.blankMaskText.trimmed() || settings.dateSign.isEmpty())
        return {};
    QString full = trimmed;
    // One separator means a missing day, e.g. "2024/5" with YYYYMMDD is read as 2024-05-01; zero
    // or three separators give no date.
    const qsizetype separators = trimmed.count(settings.dateSign);
    if (separators == 1)
        full = completedWithDay(trimmed, settings.dateType, settings.dateSign);
    else if (separators != 2)
        return {};
    const QStringList parts = full.split(settings.dateSign);
    if (parts.size() != 3)
        return {};
    int numbers[3];
    for (int index = 0; index < 3; ++index) {
        numbers[index] = toIntOr(parts.at(index).trimmed(), NoNumber);
        if (numbers[index] == NoNumber)
            return {};
    }
    return dateFromParts(numbers[0], numbers[1], numbers[2], settings.dateType);
}

bool isReversedRange(const QString& from, const QString& to, const RangeOrderSettings& settings)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    switch (settings.valueType) {
    // An unreadable text counts as 0: from "abc" and to "-1" are reversed.
    case vt_Number: return toIntOr(to, 0) < toIntOr(from, 0);
    case vt_Date: return isReversedDate(from, to, settings);
    case vt_Float: return toDoubleOr(to, 0) < toDoubleOr(from, 0);
    case vt_String:
        if (isBlankMask(from, settings) || isBlankMask(to, settings) || isExempt(from, to, settings))
            return false;
        return from > to;
    case vt_Time:
    // Time and other masked values are never reversed.
    case vt_OtherMask: return false;
    }
    return false;
}

} // namespace kv
