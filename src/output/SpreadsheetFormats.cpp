/*
 * Builds number, date and time format strings from the presentation enums. Each function only
 * joins strings, and dateTimeFormatText puts the date and time texts together in the order its
 * type asks.
 */
#include "output/SpreadsheetFormats.h"

#include <array>

namespace kv {

using namespace excel;

QString numberFormatText(int decimals, const QString& thousandSign, TNumberType type)
{
    // With decimals 2 and sign ",", the number part is "#,##0.00", and tp_Number1 turns it into
    // "#,##0.00_);(#,##0.00)". Decimals of 0 or below give just "0".
    const QString digits = decimals <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
    const QString thousands =
        thousandSign.isEmpty() ? QString() : QStringLiteral("#") + thousandSign + QStringLiteral("##");
    const QString number = thousands + digits;
    switch (type) {
    case tp_Number1:
    case tp_Number2: return number + QStringLiteral("_);(") + number + QStringLiteral(")");
    case tp_Number3: return number + QStringLiteral(";") + number;
    case tp_Number4: break;
    case tp_Number5: return number + QStringLiteral("_ ;-") + number + QStringLiteral(" ");
    }
    // tp_Number4 and any value outside the enum end here.
    return number + QStringLiteral("_ ");
}

QString dateFormatText(TDateType type, const QString& separator)
{
    const auto joined = [&separator](const char* first, const char* second, const char* third) {
        // With separator "/", tpDate_1 gives "yyyy/mm/dd".
        return QLatin1String(first) + separator + QLatin1String(second) + separator + QLatin1String(third);
    };
    switch (type) {
    case tpDate_1: return joined("yyyy", "mm", "dd");
    case tpDate_2: return joined("mm", "dd", "yyyy");
    case tpDate_3: return joined("dd", "mm", "yyyy");
    // Years of the Republic era: the Taiwan calendar of the format codes.
    case tpDate_4:
    case tpDate_5: return QStringLiteral("[$-040404]") + joined("e", "mm", "dd");
    case tpDate_6: return QStringLiteral("yyyy-mm-dd");
    case tpDate_7: return QStringLiteral("yyyy.mm.dd");
    case tpDate_8: break;
    case tpDate_9: return QStringLiteral("yy/mm/dd");
    case tpDate_10: return QStringLiteral("mmm d, yyyy");
    case tpDate_11: return QStringLiteral("d-mmm-yy");
    }
    // tpDate_8 and any value outside the enum take this layout, with 年, 月 and 日 as literal texts.
    return QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
}

QString timeFormatText(TTimeType type)
{
    static const std::array<QString, 8> formats{
        QStringLiteral("hh:mm:ss"), QStringLiteral("hh:mm"), QStringLiteral("h:mm:ss AM/PM"),
        QStringLiteral("h:mm AM/PM"), QStringLiteral("hh\"时\"mm\"分\"ss\"秒\""), QStringLiteral("hh\"时\"mm\"分\""),
        QStringLiteral("[h]:mm:ss"), QStringLiteral("mm:ss")};
    // at() raises std::out_of_range for a value outside the eight formats.
    return formats.at(std::size_t(type));
}

QString dateTimeFormatText(TDateTimeType type, TDateType dateType, const QString& separator, TTimeType timeType)
{
    const QString date = dateFormatText(dateType, separator);
    const QString time = timeFormatText(timeType);
    // tp_DateTime1 puts the date first; any other type puts the time first.
    return type == tp_DateTime1 ? date + QLatin1Char(' ') + time : time + QLatin1Char(' ') + date;
}

TDateType dateTypeOfCompanyKind(int kind)
{
    // Kind 3 gives tpDate_3; 0, 6 or a negative kind gives tpDate_1.
    return kind >= 1 && kind <= 5 ? TDateType(kind - 1) : tpDate_1;
}

} // namespace kv
