#include "framework/data/TextHelpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace kv {

QString padLeft(const QString& text, int width, QChar fill)
{
    return text.size() >= width ? text : QString(width - text.size(), fill) + text;
}

QString padRight(const QString& text, int width, QChar fill)
{
    return text.size() >= width ? text : text + QString(width - text.size(), fill);
}

QString nthPart(const QString& text, const QString& separator, int index)
{
    if (index < 1)
        return {};
    if (separator.isEmpty())
        return index == 1 ? text : QString();
    qsizetype start = 0;
    for (int piece = 1; piece < index; ++piece) {
        const qsizetype found = text.indexOf(separator, start);
        if (found < 0)
            return {};
        start = found + separator.size();
    }
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString splitHead(QString& source, const QString& separator)
{
    const qsizetype found = separator.isEmpty() ? -1 : source.indexOf(separator);
    if (found < 0) {
        QString head = source;
        source.clear();
        return head;
    }
    QString head = source.left(found);
    source.remove(0, found + separator.size());
    return head;
}

int countParts(const QString& text, const QString& separator)
{
    if (text.isEmpty())
        return 0;
    return separator.isEmpty() ? 1 : int(text.count(separator)) + 1;
}

QString zeroPadded(qint64 value, int width)
{
    const QString digits = padLeft(QString::number(value < 0 ? -quint64(value) : quint64(value)),
                                   width, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString replaceAll(const QString& text, const QString& from, const QString& to, bool trimResult)
{
    QString result = text;
    if (!from.isEmpty() && from.compare(to, Qt::CaseInsensitive) != 0)
        result.replace(from, to);
    return trimResult ? result.trimmed() : result;
}

namespace {

// The powers of ten a double holds exactly.
constexpr std::array<double, 16> ExactPowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Below 2^40 one multiplication misses the exact scaled value by at most 2^-13,
// far less than the margin kept from a half.
constexpr double ScaledLimit = 1099511627776.0;
constexpr double HalfMargin = 1e-3;

// What printing `nudged` with `decimals` places and reading it back gives, found
// by scaling where the scaled value lies clearly off a half, so that the small
// error of the multiplication cannot change the way it rounds; nothing where it
// might (the text decides those). The whole number over an exact power of ten
// is the double nearest the printed decimal, as reading the text gives it; a
// value rounded to zero keeps its sign as the printed "-0.00" does.
std::optional<double> roundedByScaling(double nudged, int decimals)
{
    if (decimals >= int(ExactPowersOfTen.size()))
        return std::nullopt;
    const double scale = ExactPowersOfTen[std::size_t(decimals)];
    const double scaled = nudged * scale;
    if (!(std::fabs(scaled) < ScaledLimit))
        return std::nullopt;
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < HalfMargin)
        return std::nullopt;
    if (fraction > 0.5)
        whole += 1.0;
    return std::copysign(whole / scale, nudged);
}

} // namespace

// Rounded as printing the value with that many decimals and reading it back
// would round it: the decimal digits decide, not the binary approximation, and
// the nudge takes halves such as 2.675 (stored as 2.67499999...) away from zero.
// From twelve decimals on the nudge itself would show in the digits.
double roundTo(double value, int decimals)
{
    if (decimals < 0 || !std::isfinite(value))
        return value;
    const double nudge = decimals < 12 ? 1e-12 : 0.0;
    const double nudged = value + (value < 0 ? -nudge : nudge);
    if (const std::optional<double> scaled = roundedByScaling(nudged, decimals))
        return *scaled;
    // Up to 308 whole digits, the point and the decimals asked for.
    std::array<char, 400> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), nudged,
                                            std::chars_format::fixed, std::min(decimals, 60));
    if (error != std::errc())
        return value;
    double rounded = value;
    std::from_chars(text.data(), end, rounded);
    return rounded;
}

int compareValues(double left, double right)
{
    const double difference = left - right;
    if (std::fabs(difference) < 1e-10)
        return 0;
    return difference < 0 ? -1 : 1;
}

int toIntOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString sqlQuoted(const QString& value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace kv
