// QueryRequest: the request array a multi-page query form sends to the query
// server's GetQueryData, with its fourteen elements in their fixed places.
//
// Only building: the caller supplies the parts it has read from the form, the
// broker and the page tables. The condition element joins the page condition
// and the link condition with " AND " when both are there; a module that has
// prepared its own page argument sends an empty condition instead.
#pragma once

#include "platform/automation/Variant.h"

#include <QString>

namespace kv {

struct QueryRequestParts {
    QString queryTable;
    QString queryOption;
    QString databaseName;
    QString company;
    bool useConditionMap = true;
    QString conditionText;
    QString linkCondition;
    Variant pageArgument;
    QString uiCodePage;
};

inline constexpr int QueryRequestHighBound = 13;

// "CHS" for 936, "CHT" for 950, "ENG" for 437, else empty.
QString queryLanguageOf(const QString& codePage);

QString joinQueryCondition(const QString& conditionText, const QString& linkCondition);

Variant buildQueryRequest(const QueryRequestParts& parts);

} // namespace kv
