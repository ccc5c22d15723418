#include "framework/data/TextHelpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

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
