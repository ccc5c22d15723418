/*
 * Builds the exact WHERE text of range and list conditions and tests for whole words. Values are
 * read from automation variants; anything missing, out of bounds, an array, a dispatch object or
 * unreadable counts as empty. rangePart and the list join then give the part, and
 * appendConditionPart adds it to the running text.
 */
#include "conditions/ConditionText.h"

#include "framework/data/TextHelpers.h"

#include <QStringList>

namespace kv {

namespace {

// An element that cannot be read as text counts as empty.
QString readableText(const Variant& value)
{
    if (value.isEmptyOrNull() || value.isArray() || value.isDispatch())
        return {};
    // An AutomationError from the conversion leaves the value empty instead of escaping.
    try {
        return value.toString();
    } catch (const AutomationError&) {
        return {};
    }
}

QString elementText(const Variant& array, int index)
{
    if (index < array.lowBound() || index > array.highBound())
        return {};
    return readableText(array.at(index));
}

struct RangeEnds {
    QString from;
    QString to;
};

RangeEnds readRangeEnds(const Variant& values, bool oneBased)
{
    // A single non-array value is only a FROM end, with TO empty.
    if (!values.isArray())
        return {readableText(values), {}};
    const int first = oneBased ? 1 : 0;
    return {elementText(values, first), elementText(values, first + 1)};
}

QString rangePart(const QString& field, const QString& from, const QString& to, bool quoted)
{
    const QString a = quoted ? quotedSqlText(from) : from;
    const QString b = quoted ? quotedSqlText(to) : to;
    // Text ranges keep a blank after ">=" and "<="; number ranges do not.
    const QString blank = quoted ? QStringLiteral(" ") : QString();
    // With quoted text, field "MB001", FROM "A" and TO "C" give " (MB001 Between 'A' and 'C') ",
    // and FROM "A" alone gives " (MB001>= 'A')".
    if (!from.isEmpty() && !to.isEmpty()) {
        if (from == to)
            return QStringLiteral(" (") + field + QLatin1Char('=') + a + QStringLiteral(") ");
        return QStringLiteral(" (") + field + QStringLiteral(" Between ") + a + QStringLiteral(" and ") + b
               + QStringLiteral(") ");
    }
    if (!from.isEmpty())
        return QStringLiteral(" (") + field + QStringLiteral(">=") + blank + a + QLatin1Char(')');
    if (!to.isEmpty())
        return QStringLiteral(" (") + field + QStringLiteral("<=") + blank + b + QStringLiteral(" OR ") + field
               + QStringLiteral(" IS NULL )");
    return {};
}

QStringList listValues(const Variant& values)
{
    QStringList result;
    if (!values.isArray()) {
        result << readableText(values);
        return result;
    }
    // Index 0 is never read, even on a zero-based array, so callers put a placeholder there.
    for (int index = std::max(1, values.lowBound()); index <= values.highBound(); ++index) {
        const Variant& element = values.at(index);
        if (element.isArray())
            result << elementText(element, 0);
        else
            result << readableText(element);
    }
    return result;
}

bool isWordBoundary(const QString& text, qsizetype position)
{
    if (position < 0 || position >= text.size())
        return true;
    const QChar c = text.at(position);
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(' ') || c == QLatin1Char(',');
}

} // namespace

QString quotedSqlText(const QString& value)
{
    return kv::sqlQuoted(value);
}

void appendConditionPart(QString& whereText, const QString& part)
{
    if (part.isEmpty())
        return;
    whereText += whereText.isEmpty() ? QStringLiteral("Where ") : QStringLiteral(" and ");
    whereText += part;
}

void AddRangeCondition(QString& whereText, const QString& fieldName, const Variant& values, QString& part,
                       bool oneBased, int mode)
{
    RangeEnds ends = readRangeEnds(values, oneBased);
    const bool quoted = mode == int(RangeMode::Text);
    // Number modes trim both ends, so a blank-only end counts as missing. Text mode keeps each
    // value as typed, blanks included.
    if (!quoted) {
        ends.from = ends.from.trimmed();
        ends.to = ends.to.trimmed();
    }
    part = rangePart(fieldName, ends.from, ends.to, quoted);
    appendConditionPart(whereText, part);
}

void AddInListCondition(QString& whereText, const QString& fieldName, const Variant& values, QString& part)
{
    QStringList quoted;
    for (const QString& value : listValues(values)) {
        // Empty values are dropped. When every value is empty, the part is empty and whereText
        // stays unchanged.
        if (!value.isEmpty())
            quoted << quotedSqlText(value);
    }
    part = quoted.isEmpty() ? QString()
                            : QLatin1Char('(') + fieldName + QStringLiteral(" IN (") + quoted.join(QStringLiteral(", "))
                                  + QStringLiteral("))");
    appendConditionPart(whereText, part);
}

bool isWholeWord(const QString& text, const QString& word)
{
    if (word.isEmpty())
        return false;
    // Each occurrence is tried, stepping one character at a time. So "AB,ABC" holds "ABC" at 3,
    // between "," and the end, but not "BC", which follows an "A".
    for (qsizetype found = text.indexOf(word); found >= 0; found = text.indexOf(word, found + 1)) {
        if (isWordBoundary(text, found - 1) && isWordBoundary(text, found + word.size()))
            return true;
    }
    return false;
}

} // namespace kv
