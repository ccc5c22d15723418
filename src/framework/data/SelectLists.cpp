/*
 * Cuts column lists and join clauses out of stored select statements by plain text search. The
 * main list comes from a fully upper-cased copy. The detail parser upper-cases one character at a
 * time, so that indexes found in the upper copy also cut the original text, and the joins keep
 * their original case.
 */
#include "framework/data/SelectLists.h"

namespace kv {
namespace {

// Upper case character by character, so positions in the result are positions
// in the original text.
QString upperKeepingPositions(const QString& text)
{
    QString upper = text;
    for (QChar& character : upper)
        character = character.toUpper();
    return upper;
}

QString dropFirstItem(const QString& list)
{
    // With no comma the whole text is the first item, and nothing is left.
    const qsizetype comma = list.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : list.mid(comma + 1);
}

QString withoutAs(QString list)
{
    return list.replace(QStringLiteral(" AS "), QStringLiteral(" "));
}

qsizetype fromOutsideParentheses(const QString& upper)
{
    // Depth counts open parentheses so that a FROM inside a subselect column is skipped; unmatched
    // closers never push it below zero.
    int depth = 0;
    for (qsizetype index = 0; index < upper.size(); ++index) {
        const QChar character = upper.at(index);
        if (character == QLatin1Char('('))
            ++depth;
        else if (character == QLatin1Char(')') && depth > 0)
            --depth;
        else if (depth == 0 && upper.mid(index, 4) == QLatin1String("FROM"))
            return index;
    }
    return -1;
}

} // namespace

QString parseMainSelectList(const QString& statement)
{
    // Example: "select A, B AS C from T" gives "B C". Here the first FROM anywhere ends the list,
    // even one inside parentheses.
    QString list = dropFirstItem(statement.toUpper());
    const qsizetype from = list.indexOf(QStringLiteral("FROM"));
    if (from >= 0)
        list.truncate(from);
    return withoutAs(list.trimmed());
}

DetailSelect parseDetailSelect(const QString& statement)
{
    const QString upper = upperKeepingPositions(statement);
    const qsizetype from = fromOutsideParentheses(upper);
    DetailSelect result;
    // Without an outer FROM the whole statement is the list, and there are no joins.
    result.selectList = dropFirstItem(withoutAs(upper.left(from < 0 ? upper.size() : from).trimmed()));
    if (from < 0)
        return result;
    // The earliest of the three keywords after FROM starts the joins.
    qsizetype joinStart = -1;
    for (const char* keyword : {"LEFT", "RIGHT", "INNER"}) {
        const qsizetype found = upper.indexOf(QLatin1String(keyword), from + 4);
        if (found >= 0 && (joinStart < 0 || found < joinStart))
            joinStart = found;
    }
    if (joinStart < 0)
        return result;
    const qsizetype where = upper.indexOf(QStringLiteral("WHERE"), joinStart);
    const qsizetype end = where < 0 ? statement.size() : where;
    // Indexes from the upper copy are valid in the original because upper-casing kept positions.
    result.joins = QLatin1Char(' ') + statement.mid(joinStart, end - joinStart);
    return result;
}

} // namespace kv
