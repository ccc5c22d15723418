/*
 * Converts percents between stored fractions and hundredths text, and gives fixed format patterns
 * for number fields. All of these are pure functions.
 */
#include "framework/data/NumberTextFormat.h"

#include <algorithm>

namespace kv {

QString percentEditMask()
{
    return QStringLiteral("###.##%;1; ");
}

QString percentDisplayText(double fraction)
{
    return QString::asprintf("%3.2f%%", fraction * 100);
}

double percentEntryToFraction(const QString& typed)
{
    // Everything from the percent sign on is decoration; "12%" means twelve
    // hundredths even without a decimal point.
    const QString number = typed.section(QLatin1Char('%'), 0, 0);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString whole = (point < 0 ? number : number.left(point)).trimmed();
    const QString fraction = point < 0 ? QString() : number.mid(point + 1).trimmed();
    bool ok = false;
    // The whole and fraction parts are rejoined around a single point. " 12.50%" gives "12.50" and
    // so 0.125; "12%" gives "12." and so 0.12; empty text gives "." and so 0.
    const double hundredths = (whole + QLatin1Char('.') + fraction).toDouble(&ok);
    return ok ? hundredths / 100 : 0.0;
}

QString numberFieldDisplayFormat(int decimals, const QString& current)
{
    if (decimals < 0)
        return current;
    if (decimals == 0)
        return QStringLiteral("#,##0.#######");
    return QStringLiteral("#,##0.") + QString(std::min(decimals, 11), QLatin1Char('0'));
}

QString numberFieldEditFormat()
{
    return QStringLiteral("##0.#######");
}

} // namespace kv
