/*
 * Walks the "|"-separated link map, reads each named head field at the current record and joins
 * the non-empty values as quoted equality terms.
 */
#include "framework/rules/LinkCondition.h"

#include "framework/data/TextHelpers.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

#include <QStringList>

namespace kv {

QString buildLinkCondition(const QString& linkMap, const TClientDataSet& headData)
{
    QStringList terms;
    for (const QString& item : linkMap.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Items without a colon, with a blank column or a missing field are skipped. An inactive
        // or empty data set skips every item, giving an empty condition. With MA001 = O'K,
        // "MA001:NOTTA.TA009" gives NOTTA.TA009='O''K'.
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString column = item.mid(colon + 1).trimmed();
        const TField* field = headData.FindField(item.left(colon).trimmed());
        if (!field || column.isEmpty() || !headData.Active() || headData.IsEmpty())
            continue;
        const QString value = field->AsString();
        if (!value.isEmpty())
            terms.append(column + QLatin1Char('=') + sqlQuoted(value));
    }
    return terms.join(QStringLiteral(" AND "));
}

} // namespace kv
