// RequestLines: a query request as the "request" command prints it, one line per
// element: "request <index> <value>", the index counted from 0 whatever the
// array's lower bound. Strings are printed as they are (line breaks made visible),
// integers and doubles in decimal (doubles as short as reads back the same),
// booleans as true/false, Empty as "<empty>", Null as "<null>", dates as
// "yyyy-MM-dd hh:mm:ss", and an array as a JSON array of its elements written the
// same way (strings, "<empty>", "<null>" and dates as JSON strings; rows of a
// two-dimensional array as inner arrays). A request that is no one-dimensional
// array prints the single line "request value <value>"; no request at all, the
// single line "request none".
#pragma once

#include "platform/automation/Variant.h"

#include <QStringList>
#include <optional>

namespace kvshell {

class RequestLines {
public:
    static QStringList of(const std::optional<kv::Variant>& request);
    static QString valueText(const kv::Variant& value);
};

} // namespace kvshell
