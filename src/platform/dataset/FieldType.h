// FieldType: the kinds of value a field of a client data set holds, and the
// mapping between those kinds and the type names of the provider protocol.
//
// It says nothing about how a kind is stored (ColumnStore decides that) or shown
// (TField does). Unknown type names read as String, so a server that sends a
// kind we do not know still delivers its values as text.
#pragma once

#include <QString>

namespace kv {

enum class FieldType {
    String,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    Currency,
    BCD,
    Bytes,
    Boolean,
    Date,
    DateTime,
    Memo,
    Blob,
};

enum class FieldKind { Data, Calculated, Lookup };

FieldType fieldTypeFromName(const QString& providerTypeName);
QString fieldTypeName(FieldType type);

bool isIntegerType(FieldType type);   // SmallInt, Integer, LargeInt
bool isNumericType(FieldType type);   // integers, Float, Currency, BCD
bool isTextType(FieldType type);      // String, Memo
bool isBinaryType(FieldType type);    // Bytes, Blob
bool isDateType(FieldType type);      // Date, DateTime

} // namespace kv
