// QueryCatalog: the queries the query server answers, by query id ("ACPTA-50").
//
// Each entry is a statement template with the fields of its result: name, label,
// display type ("D" date, "Y" year, "YM" year-month, "S" seconds, "L" check box,
// "C" text) and storage kind. Templates hold three places for client text:
// {C} the condition of the request, {A0} and {A1} the two texts of the page
// argument; each is filled with " AND (text)" or nothing (SqlText::andClause).
// Texts from the client are never trusted here: the statement runs read-only
// through Database.
#pragma once

#include "appserver/objects/ProviderHost.h"

#include <QString>
#include <vector>

namespace kv::server {

struct QueryField {
    FieldDef field;
    QString labelType;   // "D", "Y", "YM", "S", "L" or "C"
};

struct QueryDefinition {
    QString id;
    QString statement;   // with {C}, {A0}, {A1}
    QString orderBy;     // result field names, comma-separated
    std::vector<QueryField> fields;

    std::vector<FieldDef> fieldDefs() const;
    // "LABEL$TYPE$LEVEL;..." for DisplayLabels.
    QString displayLabels() const;
    QString build(const QString& condition, const QString& firstArgument, const QString& secondArgument) const;
};

class QueryCatalog {
public:
    static const QueryDefinition* find(const QString& table, const QString& option);
    static const std::vector<QueryDefinition>& all();
};

} // namespace kv::server
