/*
 * Installs OnGetText handlers on a result data set's number fields so that they show as amounts or
 * as quantities. On every call, each handler asks the data module for the user's switches and for
 * the decimals: by currency for amounts, by fixed decimals or column precision for quantities. A
 * change of settings therefore shows on the next repaint. When the decimals are unknown,
 * unknownDecimalsText rounds to the places a double can carry and hides trailing zeros.
 */
#include "framework/data/ResultNumberFormats.h"

#include "framework/data/NumberFieldRules.h"
#include "framework/data/TdmBase.h"
#include "framework/data/TextHelpers.h"
#include "platform/dataset/FieldType.h"
#include "platform/dataset/NumberFormat.h"
#include "platform/dataset/TClientDataSet.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// Numbers whose decimals are unknown keep the places they have.
constexpr int UnknownPlaces = 7;
// A double holds fifteen significant digits; the last of them carries the
// noise of sums and of the rounding that formats them.
constexpr int SignificantDigits = 14;

// The places left to a value within the significant digits shown.
int placesWithinPrecision(double value)
{
    const double magnitude = std::abs(value);
    // Values below 1 count as one integer digit. Example: 12345.678 has 5 integer digits, and 14 -
    // 5 = 9 is clamped to 7 places; 1.2e10 has 11 digits and keeps 3 places; 1e15 keeps 0.
    const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    return std::clamp(SignificantDigits - integerDigits, 0, UnknownPlaces);
}

bool listed(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

QString currencyOfRow(const TField& amount, const QString& currencyField, const QString& companyCurrency)
{
    if (currencyField.isEmpty())
        return companyCurrency;
    const TField* currency = amount.DataSet() ? amount.DataSet()->FindField(currencyField) : nullptr;
    // The currency is read from the sender's data set at its current record, so each row shows in
    // its own currency. A missing currency field falls back to the company currency.
    return currency ? currency->AsString().trimmed() : companyCurrency;
}

} // namespace

QString unknownDecimalsText(double value, bool thousands)
{
    // Infinities and NaN skip the logarithm and the rounding and go to formatNumber as they are.
    if (!std::isfinite(value))
        return formatNumber(value, numberDisplayPattern(UnknownPlaces, thousands, false));
    const int places = placesWithinPrecision(value);
    return formatNumber(roundTo(value, places), numberDisplayPattern(places, thousands, false));
}

QString amountDisplayText(TdmBase& module, double value, const QString& currency, TCurrencyDigitType kind)
{
    const NumberDisplaySettings settings = module.NumberSettings();
    const int decimals = currency.isEmpty() ? -1 : module.CurrencyDecimals(currency, kind);
    if (decimals < 0)
        return unknownDecimalsText(value, settings.moneyThousand);
    return formatNumber(roundTo(value, decimals), settings.MoneyFormat(decimals));
}

namespace {

// Fixed decimals and rates first, then the precision of the column.
int quantityDecimals(TdmBase& module, TField& field)
{
    const int decimals = module.DecimalsOf(field.FieldName(), field.DataSet());
    if (decimals >= 0)
        return decimals;
    const auto precision = readPrecision(module.NumberPrecision.value(field.FieldName()));
    return precision ? precision->second : -1;
}

} // namespace

QString quantityDisplayText(TdmBase& module, TField& field, double value)
{
    const NumberDisplaySettings settings = module.NumberSettings();
    const int decimals = quantityDecimals(module, field);
    if (decimals < 0)
        return unknownDecimalsText(value, settings.quantityThousand);
    return formatNumber(value, numberDisplayPattern(decimals, settings.quantityThousand, settings.quantityAutoZero));
}

void installResultNumberFormats(TdmBase& module, TClientDataSet& result, const ResultNumberColumns& columns)
{
    for (const QString& name : columns.numberFields) {
        TField* field = result.FindField(name);
        if (!field || !isNumericType(field->DataType()))
            continue;
        const bool amount = listed(columns.amountFields, name);
        // The amount settings are looked up by the upper-cased field name.
        const ResultAmount how = columns.amounts.value(name.toUpper());
        const QString companyCurrency = columns.companyCurrency;
        // The handler captures the module by reference, so the module must outlive these fields;
        // the other values are copied into it.
        field->OnGetText = [&module, amount, how, companyCurrency](TField& sender, QString& text, bool displayText) {
            if (sender.IsNull()) {
                text.clear();
                return;
            }
            // Text for editing is the field's plain default text, without these patterns.
            if (!displayText) {
                text = sender.DefaultText(false);
                return;
            }
            text = amount ? amountDisplayText(module, sender.AsFloat(), currencyOfRow(sender, how.currencyField, companyCurrency),
                                              how.kind)
                          : quantityDisplayText(module, sender, sender.AsFloat());
        };
    }
}

} // namespace kv
