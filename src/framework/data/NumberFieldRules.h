// NumberFieldRules: the rules by which the data modules show and accept numbers:
// the display pattern of money and quantity fields by decimals and the user's
// options, the edit pattern, the largest value a column of the database can hold,
// reading typed number text, and the lists that say which fields take which
// decimals (whole-word matches of field names in those lists).
//
// Pure functions on texts and numbers; fields, data sets and messages are the
// data module's business (TdmBase).
#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace kv {

// "#,##0.00" style: "," when `thousands`, then `decimals` "0" (autoZero) or "#".
// Unknown decimals (-1) give an empty pattern: the caller shows the plain text.
QString numberDisplayPattern(int decimals, bool thousands, bool autoZero);
// "##0." followed by `decimals` "#"; -1 gives "##0.#######".
QString numberEditPattern(int decimals);

// The largest value of a column with `digits` digits of which `scale` are
// decimals, as entry shows it: (digits - scale) nines, then "." and the nines of
// the decimals the field keeps: `scale` of them when the field's decimals are
// unknown (-1) or not below `scale`, else min(scale, fieldDecimals), none for 0 or
// less. Nothing when digits do not exceed scale (no check then).
std::optional<QString> columnLimitText(int digits, int scale, int fieldDecimals);

// Typed number text: blank is 0, "," are dropped; nothing for text that is not a number.
std::optional<double> readTypedNumber(const QString& text);

// "d.s" of a number-precision entry ("16.4") as digits and scale.
std::optional<std::pair<int, int>> readPrecision(const QString& text);

// True when `name` stands in `list` bounded on both sides by the start or end,
// a line break, a blank, ",", ":" or ";" (case ignored).
bool containsWholeWord(const QString& list, const QString& name);

} // namespace kv
