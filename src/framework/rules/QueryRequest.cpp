/*
 * Builds the query server's request array from parts the caller gathered. joinQueryCondition fills
 * element 11 and queryLanguageOf fills element 13.
 */
#include "framework/rules/QueryRequest.h"

namespace kv {

// The match is exact, so "936 " or any other code page gives an empty language.
QString queryLanguageOf(const QString& codePage)
{
    if (codePage == QLatin1String("936"))
        return QStringLiteral("CHS");
    if (codePage == QLatin1String("950"))
        return QStringLiteral("CHT");
    if (codePage == QLatin1String("437"))
        return QStringLiteral("ENG");
    return {};
}

// When either side is empty the other comes back unchanged, so no dangling " AND " appears.
QString joinQueryCondition(const QString& conditionText, const QString& linkCondition)
{
    if (conditionText.isEmpty())
        return linkCondition;
    if (linkCondition.isEmpty())
        return conditionText;
    return conditionText + QStringLiteral(" AND ") + linkCondition;
}

// Bounds 0..QueryRequestHighBound give fourteen slots. Element 3 is always 1, elements 2 and 4 are
// empty strings, and pageArgument goes in as the caller built it.
Variant buildQueryRequest(const QueryRequestParts& parts)
{
    Variant request = Variant::createArray(0, QueryRequestHighBound);
    request[0] = Variant(parts.queryTable);
    request[1] = Variant(parts.queryOption);
    request[2] = Variant(QString());
    request[3] = Variant(1);
    request[4] = Variant(QString());
    request[5] = Variant(parts.databaseName);
    request[6] = Variant(parts.company);
    // Elements 7 to 10 stay Empty.
    request[11] = Variant(parts.useConditionMap ? joinQueryCondition(parts.conditionText, parts.linkCondition)
                                                : QString());
    request[12] = parts.pageArgument;
    request[13] = Variant(queryLanguageOf(parts.uiCodePage));
    return request;
}

} // namespace kv
