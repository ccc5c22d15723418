/*
 * Builds the condition texts that the form joins into its queries, as plain string work with no
 * checks on the input.
 */
#include "venq31/VenQ31Conditions.h"

#include <QStringList>

namespace kv::venq31 {

QString workOrderStatusGroup(const QList<bool>& ticked)
{
    QString group;
    // Ticked entries beyond the four codes are ignored. One box alone gives "( TA011='1' )", and
    // no ticked box gives an empty text.
    const qsizetype count = qMin<qsizetype>(ticked.size(), std::size(WorkOrderStatusCodes));
    for (qsizetype index = 0; index < count; ++index) {
        if (!ticked[index])
            continue;
        const QString term = QStringLiteral(" TA011='%1' ").arg(QLatin1String(WorkOrderStatusCodes[index]));
        group += group.isEmpty() ? term : QStringLiteral(" or") + term;
    }
    return group.isEmpty() ? group : QLatin1Char('(') + group + QLatin1Char(')');
}

QString validityTerm(const QString& storedDate)
{
    // Both placeholders take the same date, inserted as given.
    return QStringLiteral(" (MOCMA.MA012 <='%1') and ((MOCMA.MA013>'%1') or (MOCMA.MA013=''))").arg(storedDate);
}

QString appendTerm(const QString& condition, const QString& term)
{
    if (term.isEmpty())
        return condition;
    if (condition.isEmpty())
        return term;
    return condition + QStringLiteral(" AND ") + term;
}

// ("A", "") gives " and A", and two empty parts give an empty text.
QString leadingAndArgument(const QString& linkCondition, const QString& condition)
{
    QString argument;
    for (const QString& part : {linkCondition, condition}) {
        if (!part.isEmpty())
            argument += QStringLiteral(" and ") + part;
    }
    return argument;
}

// ("A", "B") gives "A and B", and a single part comes back alone.
QString joinedArgument(const QString& linkCondition, const QString& condition)
{
    QStringList parts;
    for (const QString& part : {linkCondition, condition}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(" and "));
}

} // namespace kv::venq31
