/*
 * Scans the pattern left to right, copying plain characters and handing each "%" to
 * parsePlaceholder, which reads index, alignment, width, precision and type into a Placeholder.
 * argumentText then turns the chosen argument into text by type: integerText for d, u and x,
 * floatText for f, e, g, n and m, and the text itself for s. padded then applies the width. When
 * any of these steps gives nothing, formatMessage copies the placeholder's characters unchanged. A
 * counter picks the next argument, and an explicit index moves that counter.
 */
#include "framework/data/MessageFormat.h"

#include <QLocale>
#include <optional>

namespace kv {

namespace {

struct Placeholder {
    std::optional<int> index;
    bool leftAligned = false;
    int width = 0;
    std::optional<int> precision;
    QChar type;
    qsizetype length = 0;   // characters of the pattern it spans, "%" included
};

// Reads digits at `position`; nullopt when there are none.
std::optional<int> readNumber(const QString& pattern, qsizetype& position)
{
    const qsizetype start = position;
    while (position < pattern.size() && pattern.at(position).isDigit())
        ++position;
    if (position == start)
        return std::nullopt;
    return QStringView(pattern).mid(start, position - start).toInt();
}

// A first number followed by ":" is the index; otherwise it is the width, and no "-" may follow it
// then. Example: "%2:-8.3f" gives index 2, left-aligned, width 8, precision 3, type f and length
// 8. "%5-d" fails, because after width 5 the "-" is read as the type.
std::optional<Placeholder> parsePlaceholder(const QString& pattern, qsizetype start)
{
    Placeholder placeholder;
    qsizetype position = start + 1;
    std::optional<int> number = readNumber(pattern, position);
    if (number && position < pattern.size() && pattern.at(position) == QLatin1Char(':')) {
        placeholder.index = number;
        ++position;
        number.reset();
    }
    if (!number && position < pattern.size() && pattern.at(position) == QLatin1Char('-')) {
        placeholder.leftAligned = true;
        ++position;
    }
    if (!number)
        number = readNumber(pattern, position);
    placeholder.width = number.value_or(0);
    if (position < pattern.size() && pattern.at(position) == QLatin1Char('.')) {
        ++position;
        placeholder.precision = readNumber(pattern, position);
        if (!placeholder.precision)
            return std::nullopt;
    }
    if (position >= pattern.size())
        return std::nullopt;
    // The type is lower-cased, so "%D" works as "%d".
    placeholder.type = pattern.at(position).toLower();
    if (!QStringLiteral("sduxfegnm").contains(placeholder.type))
        return std::nullopt;
    placeholder.length = position + 1 - start;
    return placeholder;
}

std::optional<QString> integerText(const QVariant& argument, const Placeholder& placeholder)
{
    bool isNumber = false;
    const qlonglong number = argument.toLongLong(&isNumber);
    // A double argument is refused even when it is whole, so 3.0 under "%d" leaves the placeholder
    // as written. A text such as "12" is accepted when it converts.
    if (!isNumber || argument.metaType().id() == QMetaType::Double)
        return std::nullopt;
    const int base = placeholder.type == QLatin1Char('x') ? 16 : 10;
    // For u a negative value wraps to its unsigned form, so -1 gives 18446744073709551615. d and x
    // use the magnitude, and only d gets its sign back below, so -255 under "%x" gives "FF".
    QString digits = placeholder.type == QLatin1Char('u') ? QString::number(qulonglong(number), base)
                                                          : QString::number(qAbs(number), base);
    if (placeholder.type == QLatin1Char('x'))
        digits = digits.toUpper();
    // The zeros go in before the sign is added, so -7 under "%.4d" gives "-0007".
    if (placeholder.precision && digits.size() < *placeholder.precision)
        digits = digits.rightJustified(*placeholder.precision, QLatin1Char('0'));
    if (number < 0 && placeholder.type == QLatin1Char('d'))
        digits.prepend(QLatin1Char('-'));
    return digits;
}

std::optional<QString> floatText(const QVariant& argument, const Placeholder& placeholder)
{
    bool isNumber = false;
    const double number = argument.toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    const int decimals = placeholder.precision.value_or(placeholder.type == QLatin1Char('g') ? 15 : 2);
    switch (placeholder.type.unicode()) {
    case 'f': return QString::number(number, 'f', decimals);
    // The exponent is upper-case: 1234.5 under "%.2e" gives "1.23E+03".
    case 'e': return QString::number(number, 'E', decimals);
    case 'g': return QString::number(number, 'g', decimals);
    default: break;
    }
    // n and m use the C locale with its group separator switched on, so 1234.5 gives "1,234.50".
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(number, 'f', decimals);
}

std::optional<QString> argumentText(const QVariant& argument, const Placeholder& placeholder)
{
    if (placeholder.type == QLatin1Char('s')) {
        if (!argument.canConvert<QString>())
            return std::nullopt;
        const QString text = argument.toString();
        return placeholder.precision ? text.left(*placeholder.precision) : text;
    }
    if (QStringLiteral("dux").contains(placeholder.type))
        return integerText(argument, placeholder);
    return floatText(argument, placeholder);
}

QString padded(const QString& text, const Placeholder& placeholder)
{
    // Width never truncates: a text longer than the width is kept whole.
    return placeholder.leftAligned ? text.leftJustified(placeholder.width, QLatin1Char(' '))
                                   : text.rightJustified(placeholder.width, QLatin1Char(' '));
}

} // namespace

QString formatMessage(const QString& pattern, const QVariantList& arguments)
{
    QString result;
    result.reserve(pattern.size());
    int nextArgument = 0;
    qsizetype position = 0;
    while (position < pattern.size()) {
        const QChar character = pattern.at(position);
        if (character != QLatin1Char('%')) {
            result.append(character);
            ++position;
            continue;
        }
        if (position + 1 < pattern.size() && pattern.at(position + 1) == QLatin1Char('%')) {
            result.append(QLatin1Char('%'));
            position += 2;
            continue;
        }
        const std::optional<Placeholder> placeholder = parsePlaceholder(pattern, position);
        // Only the "%" is copied and scanning resumes at the next character, so the rest of an
        // unreadable placeholder comes out as ordinary text.
        if (!placeholder) {
            result.append(character);
            ++position;
            continue;
        }
        // An index moves the counter too: with "%1:s %s" and arguments a, b, c the result is "b
        // c".
        const int argumentIndex = placeholder->index.value_or(nextArgument);
        nextArgument = argumentIndex + 1;
        std::optional<QString> text;
        if (argumentIndex < arguments.size())
            text = argumentText(arguments.at(argumentIndex), *placeholder);
        result.append(text ? padded(*text, *placeholder) : pattern.mid(position, placeholder->length));
        position += placeholder->length;
    }
    return result;
}

} // namespace kv
