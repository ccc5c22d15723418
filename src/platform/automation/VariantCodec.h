// VariantCodec: a Variant as bytes, for the wire between a client and the
// network daemon.
//
// Two forms. JSON for calls and small values: readable in a log, and a plain JSON
// array stands for a one-dimensional array with lower bound 0; other values that
// JSON cannot tell apart are tagged objects ({"$empty":1}, {"$int64":"..."},
// {"$date":"..."}, {"$array":{...}}). Binary for data packets: tagged values,
// strings as raw UTF-16, arrays with their bounds; a string equal to the one in
// the same column of the previous row is sent as a back reference, so codes and
// states that repeat row after row cost one byte. Both forms keep Empty and Null
// apart, 32- and 64-bit integers apart and array bounds intact.
//
// Dispatch objects cannot be encoded (they live in the process that made them);
// encoding one raises AutomationError. Decoding checks every length against the
// input and raises AutomationError("Malformed ...") instead of reading past it.
// The binary form assumes a little-endian machine on both ends.
#pragma once

#include "platform/automation/Variant.h"

#include <QByteArray>

namespace kv {

class VariantCodec {
public:
    static QByteArray toJson(const Variant& value);
    static Variant fromJson(const QByteArray& json);

    static QByteArray encode(const Variant& value);
    static Variant decode(const QByteArray& bytes);

    // True when the binary form starts `bytes` (its four-byte signature).
    static bool isBinary(const QByteArray& bytes);
    // Number of scalar values inside (arrays counted element by element), to choose a form.
    static std::size_t weight(const Variant& value);
};

} // namespace kv
