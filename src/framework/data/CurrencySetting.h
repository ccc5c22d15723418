// TCurrencySetting: the decimals one currency uses for each kind of amount, as
// the company's currency table ("CMSMF") gives them: unit prices (MF003),
// amounts (MF004), unit costs (MF005) and cost amounts (MF006). A currency the
// table does not know has no decimals (-1 for every kind): amounts in it are
// shown and kept as typed rather than rounded to a guess.
#pragma once

#include <QString>
#include <array>

enum TCurrencyDigitType { cdtPrice, cdtMoney, cdtUnitCost, cdtCostsAmount };

// The kind by its name ("cdtMoney"); nothing for any other text.
bool currencyDigitTypeFromName(const QString& name, TCurrencyDigitType& kind);

struct TCurrencySetting {
    std::array<int, 4> Decimals{-1, -1, -1, -1};

    int DecimalsOf(TCurrencyDigitType kind) const { return Decimals[std::size_t(kind)]; }
};
