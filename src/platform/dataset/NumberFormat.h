// NumberFormat: formats a number by a display pattern of the kind fields carry
// ("#,##0.00", "#,##0.#######", "##0.###", "0"): "0" is a digit that is always
// shown, "#" a digit shown only when significant, "," anywhere in the whole part
// asks for thousands separators, "." starts the decimals; characters before the
// first and after the last placeholder are kept as they are. The value is rounded
// to the number of decimal placeholders (halves away from zero).
//
// Only the first ";"-section is used (negative numbers get a leading "-"), and
// quoted literals and exponents are not supported: fields of this system do not
// use them. An empty pattern gives the shortest round-trip text.
#pragma once

#include <QString>

namespace kv {

QString formatNumber(double value, const QString& pattern);

// The shortest text that reads back as the same double ("0.1", "12", "1e+20").
QString shortestNumberText(double value);

} // namespace kv
