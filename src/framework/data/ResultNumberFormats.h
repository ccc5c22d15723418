// ResultNumberFormats: how the result of an inquiry shows its numbers, by the
// user's number switches (NumberDisplaySettings, read from the data module at
// every paint, so a change of the options shows at the next redraw): amounts
// with the decimals of their currency (the currency a row names in the
// amount's currency column, or the company currency for an amount without
// one), quantities with the decimals the data module knows for them (fixed
// decimals, rates, the column's precision). Numbers whose decimals are unknown
// show the places they have, with thousands separators as the switches say.
//
// It replaces the display of the number fields it is given (their get-text
// handler); the fields' values are not touched. The data module outlives the
// result data set it owns, so the handlers may hold it.
#pragma once

#include "framework/data/CurrencySetting.h"

#include <QHash>
#include <QString>
#include <QStringList>

class TClientDataSet;
class TField;
class TdmBase;

namespace kv {

struct ResultAmount {
    QString currencyField;                 // empty: the company currency
    TCurrencyDigitType kind = cdtMoney;    // cdtPrice for unit prices kept among the amounts
};

struct ResultNumberColumns {
    QStringList numberFields;   // every number field the result shows
    QStringList amountFields;   // those of them that hold amounts
    // Per amount field (upper case) the column naming each row's currency and
    // which of the currency's decimals it takes; an amount field not listed
    // takes the amount decimals of the company currency.
    QHash<QString, ResultAmount> amounts;
    QString companyCurrency;
};

void installResultNumberFormats(TdmBase& module, TClientDataSet& result, const ResultNumberColumns& columns);

// An amount in `currency` as the user's switches show it.
QString amountDisplayText(TdmBase& module, double value, const QString& currency,
                          TCurrencyDigitType kind = cdtMoney);
// A value of the quantity field `field` (a sum of its values, say) as the
// user's switches show the field's own values.
QString quantityDisplayText(TdmBase& module, TField& field, double value);
// A number whose decimals are unknown: up to seven places, within fourteen
// significant digits (a double's fifteenth carries the noise of a sum of many
// amounts), trailing zeros dropped.
QString unknownDecimalsText(double value, bool thousands);

} // namespace kv
