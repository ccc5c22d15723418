// TextHelpers: the small text and number helpers that the field text formats and
// the condition builders share: padding, picking pieces of separated texts,
// zero-padded numbers, replacing, rounding and comparing floating values.
//
// They work on QString and plain numbers and know nothing of fields or data
// sets. Pieces are found by exact (case-sensitive) separator matches; an empty
// separator never splits.
#pragma once

#include "platform/automation/Variant.h"

#include <QString>

namespace kv {

// Extends text to width with fill; longer text comes back unchanged.
QString padLeft(const QString& text, int width, QChar fill = QLatin1Char(' '));
QString padRight(const QString& text, int width, QChar fill = QLatin1Char(' '));

// The piece number `index` (from 1) of text split at separator; empty when
// there are fewer pieces.
QString nthPart(const QString& text, const QString& separator, int index);
// Returns the text before the first separator and removes it and the separator
// from source; without a separator returns all of source and empties it.
QString splitHead(QString& source, const QString& separator);
// The number of separator-delimited pieces; 0 for empty text.
int countParts(const QString& text, const QString& separator);

// printf's "%.*d": at least `width` digits, the sign in front of the zeros.
QString zeroPadded(qint64 value, int width);

// Replaces every occurrence of `from` by `to`. Nothing is replaced when `from`
// is empty or equals `to` without regard to case (such a replacement could
// never finish in a loop that searches again from the start).
QString replaceAll(const QString& text, const QString& from, const QString& to, bool trimResult = false);

// Rounds to `decimals` places the way the money columns expect: by the value's
// decimal digits, nudged by 1e-12 away from zero so that 2.675 becomes 2.68.
// A negative count, infinity and NaN leave the value as it is.
double roundTo(double value, int decimals);
// 0 when the values differ by less than 1e-10, else -1 or 1.
int compareValues(double left, double right);

template <typename T>
const T& choose(bool condition, const T& whenTrue, const T& whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

// A value that was never assigned or is null.
inline bool isEmptyValue(const Variant& value) { return value.isEmptyOrNull(); }

// The value between single quotes with every embedded quote doubled, so that
// whatever a user typed stays one SQL literal and never changes the statement.
QString sqlQuoted(const QString& value);

// Reads a whole number with an optional sign, blanks around it allowed;
// `fallback` for anything else (also for numbers beyond int).
int toIntOr(const QString& text, int fallback);

} // namespace kv
