// NumberDisplaySettings: the user's four switches for showing numbers, kept on
// the server per user: thousands separators and trailing zeros, each for
// quantities ("数值") and for amounts ("金额"). Every switch is on for a user
// who never chose.
//
// It gives the display formats the switches ask for (quantities with three
// decimals, amounts with their currency's decimals) and reads and writes the
// settings document the server keeps under "NumberFieldsSetting". Reading takes
// each switch whose element is present and keeps the others as they were; a
// text that is no document changes nothing. Plain values; no server calls.
#pragma once

#include <QString>

namespace kv {

struct NumberDisplaySettings {
    // Quantities show this many decimals.
    static constexpr int QuantityDecimals = 3;

    bool quantityAutoZero = true;
    bool quantityThousand = true;
    bool moneyAutoZero = true;
    bool moneyThousand = true;

    bool operator==(const NumberDisplaySettings&) const = default;

    // "#,##0.000" with every switch on; "###0.###" with none.
    QString QuantityFormat() const;
    // "#,##0." and `decimals` zeros with every switch on; empty for unknown decimals (-1).
    QString MoneyFormat(int decimals) const;

    // The settings document as the server stores it.
    QString ToDocument() const;
    // False, and nothing changed, when `xml` is no well-formed document.
    bool ReadDocument(const QString& xml);
};

} // namespace kv
