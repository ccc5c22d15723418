// SqlText: turns a statement written in the system's SQL dialect into one SQLite
// runs, and names what a client text may not contain.
//
// The system writes table names with a "$$" prefix ("$$CMSMF CMSMF", meaning the
// company database's table) and limits rows with "select top N". SQLite has
// neither: the prefix is dropped and the limit becomes a trailing LIMIT clause.
// Quoted literals are left alone. This is a text translation only; whether a
// client text may run is decided by ConditionGuard, and whether a statement may
// run by the database's authorizer (Database).
#pragma once

#include <QString>
#include <QStringList>

namespace kv::server {

class SqlText {
public:
    // "$$" prefixes removed outside quotes; a leading "select top N" moved into a LIMIT.
    static QString translate(const QString& systemSql);
    // Removes a leading "Where" (any case) from a client condition and trims it.
    static QString stripWhere(const QString& condition);
    // A client fragment without a leading "Where" and a leading "and", trimmed.
    static QString conditionBody(const QString& fragment);
    // A client fragment appended to a fixed statement: "" when empty, else
    // " AND (fragment)" with the fragment's conditionBody.
    static QString andClause(const QString& fragment);
    // A client's sort order checked to be a list of `columns` (any case, an
    // optional table prefix, ASC or DESC), rebuilt from those names; raises
    // AutomationError naming the first item that is not.
    static QString orderList(const QString& order, const QStringList& columns);
    // Quotes a text literal for SQL, doubling embedded quotes.
    static QString quote(const QString& value);
};

} // namespace kv::server
