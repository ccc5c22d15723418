// QueryId: the query id a condition page of a multi-page query form sends to the
// query server, made of the query table id, "-" and the query option
// ("ACPTA-50": table "ACPTA", option "50").
//
// Parsing only: the text before the first "-" (trimmed, upper-cased) is the
// table id, the rest (trimmed) the option. It never talks to a server and never
// shows a message; the form picks the message from the Problem it gets back.
#pragma once

#include <QString>

namespace kv {

struct QueryId {
    enum class Problem {
        None,
        Missing,     // the page has no query id
        EmptyHalf,   // the table id or the option is empty
    };

    QString table;
    QString option;
    Problem problem = Problem::Missing;

    bool isValid() const { return problem == Problem::None; }

    static QueryId parse(const QString& text);
};

} // namespace kv
