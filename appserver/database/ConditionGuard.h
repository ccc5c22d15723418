// ConditionGuard: decides whether a client's condition or sort order may run,
// before any engine sees it.
//
// A condition is accepted only when it is one logical expression over the
// names of its ConditionScope: comparisons (= <> != < <= > >=), AND, OR, NOT,
// IN with a list of values, LIKE (with ESCAPE), BETWEEN, IS [NOT] NULL, built
// from text and number literals, NULL, the scope's columns (bare or after one
// of the scope's qualifiers), the arithmetic operators + - * / %, "||",
// parentheses and the functions of a short list (SUBSTRING, SUBSTR, UPPER,
// LOWER, TRIM, LTRIM, RTRIM, LENGTH, ABS, ROUND, COALESCE, NULLIF, REPLACE).
// A leading "Where" and a leading "and" are dropped first, as SqlText::andClause
// does when the condition is placed into its statement. Everything else is
// refused: a statement separator, a comment, a sub-select or any other clause
// word (SELECT, EXISTS, UNION, FROM ...), a write or command word (DELETE,
// DROP, ATTACH, PRAGMA ...), another table, an unknown column, another
// function, an unclosed quote, unbalanced parentheses, a value where a logical
// expression belongs, nesting deeper than 100 levels.
//
// An order is a list of the result's columns, each with ASC or DESC
// (SqlText::orderList). The guard is pure text work, so both engines refuse the
// same texts with the same messages. Each refusal is written to the RefusalLog
// with the place it came from and raises DatabaseError naming what was refused;
// an accepted text is returned unchanged (the order rebuilt from its names).
#pragma once

#include "appserver/database/ConditionScope.h"

#include <QString>
#include <QStringList>

namespace kv::server {

class ConditionGuard {
public:
    explicit ConditionGuard(ConditionScope scope);

    // The condition without its leading "Where"/"and"; "" when there is none.
    // `place` names the text's origin in the log ("pvdMain where").
    QString condition(const QString& clientText, const QString& place) const;
    // `clientOrder` rebuilt as a list of `columns` with ASC/DESC.
    static QString order(const QString& clientOrder, const QStringList& columns, const QString& place);

private:
    ConditionScope scope_;
};

} // namespace kv::server
