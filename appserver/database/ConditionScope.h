// ConditionScope: the names a client condition may use, that is the columns
// of the request's own statement and the names that qualify them.
//
// A scope is either given (a provider that wraps its statement under one name
// lists the columns it delivers and that name) or read from one of the
// server's own statements: the columns of every table the statement reads,
// the columns of its result, and as qualifiers those tables and the aliases
// the statement gives them or its derived tables. Names compare without
// regard to case. A scope only says what a condition may name; whether the
// name is in reach at the place the condition goes is the engine's affair (it
// answers "no such column", and reads nothing more).
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace kv::server {

class ConditionScope {
public:
    ConditionScope(const QStringList& columns, const QStringList& qualifiers);
    // The scope of `serverStatement` (one of the server's own texts, with its
    // client places empty) that reads `tables` (Database::tablesReadBy) and
    // whose result has the columns `resultColumns`.
    static ConditionScope ofStatement(const QString& serverStatement, const QStringList& tables,
                                      const QStringList& resultColumns);

    bool hasColumn(const QString& name) const { return columns_.contains(name.toUpper()); }
    bool hasQualifier(const QString& name) const { return qualifiers_.contains(name.toUpper()); }

private:
    QSet<QString> columns_;      // upper case
    QSet<QString> qualifiers_;   // upper case
};

} // namespace kv::server
