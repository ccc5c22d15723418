/*
 * Builds year-month edit masks from a year part chosen by date style, a two-digit month part and
 * the caller's separator.
 */
#include "framework/data/YearMonthMask.h"

namespace kv {

namespace {

const QString MonthPart = QStringLiteral("99");
const QString MaskTail = QStringLiteral(";1; ");

} // namespace

QString yearMaskPart(int dateStyle)
{
    switch (dateStyle) {
    case 1:
    case 2:
    case 3:
        return QStringLiteral("9999");
    case 4:
        return QStringLiteral("99");
    case 5:
        return QStringLiteral("999");
    default:
        return {};
    }
}

QString yearMonthEditMask(int dateStyle, const QString& separator)
{
    if (dateStyle == 2 || dateStyle == 3)
        return MonthPart + separator + yearMaskPart(dateStyle) + MaskTail;
    return yearFirstYearMonthEditMask(dateStyle, separator);
}

QString yearFirstYearMonthEditMask(int dateStyle, const QString& separator)
{
    return yearMaskPart(dateStyle) + separator + MonthPart + MaskTail;
}

} // namespace kv
