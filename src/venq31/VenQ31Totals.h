// VenQ31Totals: the footer totals of the subcontract-supplier inquiry, summed
// over every row of a query result, and the rounding by currency they use.
//
// Payables and notes in the company currency add each row's amount times its
// exchange rate rounded to the currency's amount decimals; in a chosen currency
// they add the amounts as they are; receipt statistics add receipts minus
// returns. The walks keep the data set's controls quiet and put its cursor
// back where it was. A field missing from the result reads as 0.
#pragma once

#include <QString>

class TClientDataSet;

namespace kv::venq31 {

// The currency decimals a rounding kind picks: 3 unit price, 4 amount,
// 5 unit cost, 6 total cost; other kinds do not round.
struct CurrencyDecimals {
    int unitPrice = 0;
    int amount = 0;
    int unitCost = 0;
    int totalCost = 0;
};

// The value with its fractional part rounded to the decimals the kind picks.
double roundByCurrency(int kind, const CurrencyDecimals& decimals, double value);

double sumOfField(TClientDataSet& result, const QString& fieldName);
double sumOfRoundedProducts(TClientDataSet& result, const QString& amountField, const QString& rateField,
                            int decimals);
double sumOfDifferences(TClientDataSet& result, const QString& addedField, const QString& subtractedField);

// A total as a plain floating-point text ("1234.5", "0").
QString totalText(double total);

} // namespace kv::venq31
