/*
 * Checks a typed year-month by splitting it at the settings' separator and testing both halves as
 * numbers.
 */
#include "framework/rules/YearMonthEntryCheck.h"

#include <QDate>

namespace kv {

namespace {

int readNumber(const QString& text, bool& isNumber)
{
    return text.trimmed().toInt(&isNumber);
}

} // namespace

bool yearMonthEntryPasses(const QString& typed, const DateTextSettings& settings)
{
    const QString trimmed = typed.trimmed();
    // Both sides are compared trimmed, so a mask left as its bare separator passes.
    if (trimmed.isEmpty() || trimmed == settings.separator.trimmed())
        return true;
    if (settings.separator.isEmpty())
        return false;
    // Splits at the first occurrence of the whole separator: "2024/03" with "/" and a year-first
    // kind gives year 2024 and month 03.
    const qsizetype cut = trimmed.indexOf(settings.separator);
    if (cut < 0)
        return false;
    const QString first = trimmed.left(cut);
    const QString second = trimmed.mid(cut + settings.separator.size());
    const QString yearText = settings.isYearLast() ? second : first;
    const QString monthText = settings.isYearLast() ? first : second;

    bool yearIsNumber = false;
    bool monthIsNumber = false;
    int year = readNumber(yearText, yearIsNumber);
    const int month = readNumber(monthText, monthIsNumber);
    // The two-character test counts the month text before trimming, while the number is read after
    // trimming.
    if (!yearIsNumber || !monthIsNumber || monthText.size() != 2)
        return false;
    if (settings.isRepublicEra())
        year += RepublicEraOffset;
    // year > 0 rejects year 0 and negative years, while month "00" passes the 0..12 range.
    return QDate(year, 1, 1).isValid() && year > 0 && month >= 0 && month <= 12;
}

} // namespace kv
