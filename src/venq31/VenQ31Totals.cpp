#include "venq31/VenQ31Totals.h"

#include "framework/data/TextHelpers.h"
#include "platform/dataset/ControlsDisabledGuard.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

#include <cmath>

namespace kv::venq31 {

namespace {

constexpr int PlainTextDigits = 15;

// AsFloat reads a null value as 0.
double valueOf(const TField* field)
{
    return field ? field->AsFloat() : 0.0;
}

// A template, not a std::function: it runs once per row of a result.
template <class RowValue>
double sumOverRows(TClientDataSet& result, const RowValue& rowValue)
{
    if (!result.Active())
        return 0.0;
    ControlsDisabledGuard guard(result, ControlsDisabledGuard::Position::Restore);
    // Compensated (Neumaier) summation: the rounding of each addition is kept
    // and added back, so a hundred thousand amounts with cents still add up to
    // whole cents instead of carrying noise into the shown places.
    double total = 0.0;
    double lost = 0.0;
    for (result.First(); !result.Eof(); result.Next()) {
        const double value = rowValue();
        const double sum = total + value;
        lost += std::abs(total) >= std::abs(value) ? (total - sum) + value : (value - sum) + total;
        total = sum;
    }
    return total + lost;
}

// The fractional part rounded and added back to the whole part, so that large
// amounts keep every digit of their whole part.
double roundFraction(double value, int decimals)
{
    double whole = 0.0;
    const double fraction = std::modf(value, &whole);
    return whole + roundTo(fraction, decimals);
}

} // namespace

double roundByCurrency(int kind, const CurrencyDecimals& decimals, double value)
{
    switch (kind) {
    case 3: return roundFraction(value, decimals.unitPrice);
    case 4: return roundFraction(value, decimals.amount);
    case 5: return roundFraction(value, decimals.unitCost);
    case 6: return roundFraction(value, decimals.totalCost);
    default: return value;
    }
}

double sumOfField(TClientDataSet& result, const QString& fieldName)
{
    const TField* field = result.FindField(fieldName);
    return sumOverRows(result, [field] { return valueOf(field); });
}

double sumOfRoundedProducts(TClientDataSet& result, const QString& amountField, const QString& rateField,
                            int decimals)
{
    const TField* amount = result.FindField(amountField);
    const TField* rate = result.FindField(rateField);
    return sumOverRows(result, [&] { return roundFraction(valueOf(amount) * valueOf(rate), decimals); });
}

double sumOfDifferences(TClientDataSet& result, const QString& addedField, const QString& subtractedField)
{
    const TField* added = result.FindField(addedField);
    const TField* subtracted = result.FindField(subtractedField);
    return sumOverRows(result, [&] { return valueOf(added) - valueOf(subtracted); });
}

QString totalText(double total)
{
    // Sums of rounded amounts carry binary noise in their last places; the
    // shortest text of 15 significant digits is what the user expects to read.
    return QString::number(total == 0.0 ? 0.0 : total, 'g', PlainTextDigits);
}

} // namespace kv::venq31
