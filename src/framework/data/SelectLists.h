// SelectLists: reads the column lists and the join clauses out of the select
// statements the server keeps for a program ("M11_SELECT" for the main table,
// "D11_SELECT" for the detail), so that queries can name the same columns and
// joins as the screen.
//
// The texts are upper-cased for the search only; join clauses are cut from the
// text as the server sent it. Keywords are found as plain text (a column named
// "FROMDATE" would be taken for FROM), as the server's statements never use such
// names. Nothing here checks that the statements are valid SQL.
#pragma once

#include <QString>

namespace kv {

struct DetailSelect {
    QString selectList;   // the columns after the first, " AS " written as " "
    QString joins;        // " " + the LEFT/RIGHT/INNER join clauses up to WHERE, or empty
};

// The main list: upper-cased, first item dropped, the text before "FROM",
// trimmed, " AS " written as " ".
QString parseMainSelectList(const QString& statement);

// The detail list and joins: the list ends at the first "FROM" outside
// parentheses; the joins start at the earliest "LEFT", "RIGHT" or "INNER" after
// it and end before "WHERE" or at the end.
DetailSelect parseDetailSelect(const QString& statement);

} // namespace kv
