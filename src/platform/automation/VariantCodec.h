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
// The binary form comes in two versions. Version 1 ("KVB1") writes a table row by
// row as above. Version 2 ("KVB2") writes each column of a table as one block:
// numbers as a typed array, texts as a dictionary of the column's distinct texts
// and a 1-, 2- or 4-byte reference per cell, Empty and Null as a state byte per
// cell only where the column has any; the decoder hands every cell of one
// distinct text the same shared string. A sender uses version 2 only for a
// receiver that asked for it (RemoteDispatch does, in its Accept header);
// decode() reads both.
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

    enum class Version { RowByRow = 1, Columns = 2 };
    static QByteArray encode(const Variant& value, Version version = Version::RowByRow);
    static Variant decode(const QByteArray& bytes);

    // True when the binary form (either version) starts `bytes` (its four-byte signature).
    static bool isBinary(const QByteArray& bytes);
    // Number of scalar values inside (arrays counted element by element, a
    // two-dimensional array by its cells), to choose a form.
    static std::size_t weight(const Variant& value);
};

} // namespace kv
