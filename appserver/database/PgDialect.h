// PgDialect: what PostgreSQL needs beyond the translation both engines share
// (SqlText): the server's own SQLite-flavoured texts turned into PostgreSQL's.
//
// "?" placeholders become "$1", "$2"... (outside quotes and comments), the
// upserts "INSERT OR REPLACE"/"INSERT OR IGNORE" become "ON CONFLICT" clauses on
// the table's declared key, and the tables are declared with PostgreSQL's types.
// PostgreSQL folds unquoted names to lower case, so `resultName` gives back a
// result column the spelling its statement (or the schema) gives it, as SQLite
// does. Texts only: nothing here talks to a server.
#pragma once

#include <QString>

namespace kv::server {

struct TableDef;

class PgDialect {
public:
    // A statement already passed through SqlText::translate.
    static QString translate(const QString& sql);
    static QString createStatement(const TableDef& table);
    static QString resultName(const QString& foldedName, const QString& statement);
    // The count of "$n" placeholders `translate` produced.
    static int placeholderCount(const QString& translated);
};

} // namespace kv::server
