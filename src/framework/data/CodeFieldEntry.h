// CodeFieldEntry: entry of codes (accounts, customers, suppliers, items) that a
// company may have the lookup window resolve: by the company parameter of the
// code's kind the typed code is kept as it is ("1"), or sent to the lookup
// window, whose first answer cell becomes the stored code.
//
// This decides what to store; it neither reads parameters nor writes fields: the
// caller passes the parameter's value and the services (script conversion,
// lookup window) and stores the answer.
#pragma once

#include "framework/data/LookUpRequest.h"
#include "platform/automation/Variant.h"

#include <QString>
#include <functional>
#include <optional>

namespace kv {

// One kind of code: the company parameter that decides, and where the lookup
// window looks it up.
struct CodeLookup {
    QString parameterKey;
    QString table;
    QString key;
};

CodeLookup costCodeLookup();       // "SYS056", "ACTMA", "66"
CodeLookup customerCodeLookup();   // "SYS054", "COPMA", "61"
CodeLookup providerCodeLookup();   // "SYS055", "PURMA", key given by the caller
CodeLookup barCodeLookup();        // "SYS053", "INVMB", "63"

struct CodeEntryServices {
    // Typed text to the database's script; text stays as it is when unset.
    std::function<QString(const QString&)> toDatabaseScript;
    // The lookup window's answer; Empty when unset.
    std::function<Variant(const LookUpRequest&)> lookUp;
};

// The lookup key for a parameter value: "2" asks the key after it ("66" gives
// "67"), any other value the key itself.
QString lookupKeyFor(const QString& parameterValue, const QString& key);
// The first cell of a lookup answer ([0][0] of a two-dimensional array, the
// first element of the first element of an array of arrays, or the first element
// of a flat array); nothing when the answer is no array or an empty one.
std::optional<Variant> firstAnswerCell(const Variant& answer);

// The code to store for `typed`. `parameterList` replaces the one-element list
// of the typed text as the lookup's extra parameter when it is not empty.
QString resolveCodeEntry(const QString& typed, const QString& parameterValue, const CodeLookup& lookup,
                         const Variant& parameterList, const CodeEntryServices& services);

// Item codes: with code kind "2" the bar-code table ("INVMH", key "01") is asked
// first; otherwise, or when it gives no answer, the item table as above, but only
// for parameter values "1", "2" and "3". Nothing means: leave the field as it is.
std::optional<QString> resolveBarCodeEntry(const QString& typed, const QString& parameterValue,
                                           const QString& codeKind, const CodeLookup& lookup,
                                           const Variant& parameterList, const CodeEntryServices& services);

} // namespace kv
