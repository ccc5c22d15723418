/*
 * Maps a kind's name, trimmed and in any case, to the enum by its position in the list, so the
 * list must stay in the enum's order.
 */
#include "framework/data/CurrencySetting.h"

bool currencyDigitTypeFromName(const QString& name, TCurrencyDigitType& kind)
{
    static const char* const names[] = {"cdtPrice", "cdtMoney", "cdtUnitCost", "cdtCostsAmount"};
    for (int index = 0; index < 4; ++index) {
        if (name.trimmed().compare(QLatin1String(names[index]), Qt::CaseInsensitive) == 0) {
            kind = TCurrencyDigitType(index);
            return true;
        }
    }
    return false;
}
