// ConditionText: the two operations that give every range and list condition of
// the system its exact SQL text, the quoting of values, and the whole-word test
// used against a select list.
//
// A condition text is plain WHERE text built on the client: it begins with
// "Where " and joins its parts with " and ". The spacing of each part is fixed
// (the server and saved conditions compare texts), so the pieces below are
// exact. Every value put between single quotes has its own quotes doubled:
// what a user types can never end the literal early and change the statement.
//
// Pure functions over QString and Variant; no widgets, no state, no errors
// (an element that cannot be read counts as empty).
#pragma once

#include "platform/automation/Variant.h"

#include <QString>

namespace kv {

// How AddRangeCondition writes its two values.
enum class RangeMode : int {
    Text = 1,      // quoted with single quotes
    Number = 2,    // trimmed, unquoted
    NumberAlso = 3 // as Number
};

// `value` between single quotes, each embedded quote doubled.
QString quotedSqlText(const QString& value);

// Appends `part` to `whereText`: "Where " + part when whereText is empty,
// else " and " + part; an empty part changes nothing.
void appendConditionPart(QString& whereText, const QString& part);

// One range condition on `fieldName`. `values` is an array whose elements 0 and
// 1 (1 and 2 with oneBased) are FROM and TO, or a single value used as FROM.
//   both, different: " (F Between A and B) "   both, equal: " (F=A) "
//   FROM only, text: " (F>= A)"   number: " (F>=A)"
//   TO only, text:   " (F<= B OR F IS NULL )"   number: " (F<=B OR F IS NULL )"
// `part` receives the part (empty when both are empty); it is added to whereText.
void AddRangeCondition(QString& whereText, const QString& fieldName, const Variant& values, QString& part,
                       bool oneBased, int mode);

// One list condition "(F IN ('A', 'B'))" from the non-empty values of `values`:
// an array read from index 1 to its high bound (an element that is an array
// gives its element 0), or a single value. No value gives an empty part.
void AddInListCondition(QString& whereText, const QString& fieldName, const Variant& values, QString& part);

// True when `word` occurs in `text` with, on each side, the end of the text or
// one of CR, LF, blank or ",".
bool isWholeWord(const QString& text, const QString& word);

} // namespace kv
