/*
 * Holds stateless helpers for number fields. They build patterns from decimals and the user's
 * switches, give a column's largest value from its digits and scale, parse typed numbers and
 * precision entries, and search field lists for whole words.
 */
#include "framework/data/NumberFieldRules.h"

namespace kv {
namespace {

bool isWordBoundary(QChar character)
{
    return character == QLatin1Char('\n') || character == QLatin1Char('\r') || character == QLatin1Char(' ')
        || character == QLatin1Char(',') || character == QLatin1Char(':') || character == QLatin1Char(';');
}

} // namespace

QString numberDisplayPattern(int decimals, bool thousands, bool autoZero)
{
    if (decimals < 0)
        return {};
    // Examples: decimals 2 with both switches on give "#,##0.00"; decimals 3 with both off give
    // "###0.###"; decimals 0 give "#,##0".
    QString pattern = QLatin1Char('#') + QString(thousands ? QStringLiteral(",") : QString()) + QStringLiteral("##0");
    // A point with no places after it would be shown as a trailing point.
    if (decimals > 0)
        pattern += QLatin1Char('.') + QString(decimals, autoZero ? QLatin1Char('0') : QLatin1Char('#'));
    return pattern;
}

QString numberEditPattern(int decimals)
{
    if (decimals < 0)
        return QStringLiteral("##0.#######");
    if (decimals == 0)
        return QStringLiteral("##0");
    return QStringLiteral("##0.") + QString(decimals, QLatin1Char('#'));
}

std::optional<QString> columnLimitText(int digits, int scale, int fieldDecimals)
{
    if (digits <= scale)
        return std::nullopt;
    QString limit(digits - scale, QLatin1Char('9'));
    if (scale <= 0)
        return limit;
    // Example: digits 16, scale 4 and field decimals 2 give "999999999999.99"; field decimals 0
    // give twelve nines and no point.
    int places = scale;
    if (fieldDecimals >= 0 && fieldDecimals < scale)
        places = fieldDecimals;
    if (places > 0)
        limit += QLatin1Char('.') + QString(places, QLatin1Char('9'));
    return limit;
}

std::optional<double> readTypedNumber(const QString& text)
{
    QString plain = text;
    // Commas are removed anywhere in the text, not only between digit groups, before the parse, so
    // "1,234.5" reads as 1234.5.
    plain.remove(QLatin1Char(','));
    plain = plain.trimmed();
    if (plain.isEmpty())
        return 0.0;
    bool isNumber = false;
    const double value = plain.toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> readPrecision(const QString& text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    bool digitsOk = false;
    bool scaleOk = point < 0;
    const int digits = text.left(point < 0 ? text.size() : point).trimmed().toInt(&digitsOk);
    // The text after the point must read as an integer: "16.4" gives (16, 4), "16" gives (16, 0),
    // and "16." gives nothing.
    const int scale = point < 0 ? 0 : text.mid(point + 1).trimmed().toInt(&scaleOk);
    if (!digitsOk || !scaleOk)
        return std::nullopt;
    return std::pair{digits, scale};
}

bool containsWholeWord(const QString& list, const QString& name)
{
    if (name.isEmpty())
        return false;
    qsizetype from = 0;
    while (true) {
        const qsizetype found = list.indexOf(name, from, Qt::CaseInsensitive);
        if (found < 0)
            return false;
        const qsizetype end = found + name.size();
        const bool startBounded = found == 0 || isWordBoundary(list.at(found - 1));
        const bool endBounded = end == list.size() || isWordBoundary(list.at(end));
        if (startBounded && endBounded)
            return true;
        // A match without boundaries does not end the search: "Qty" in "QtyIn,Qty" fails at 0 and
        // is found at 6.
        from = found + 1;
    }
}

} // namespace kv
