// ServiceValues: small conversions the shell's services share at the automation
// boundary: reading the loosely shaped arguments a client sends (a value or an
// array of values, Empty and Null alike) and building the array shapes it expects.
//
// Answers never carry Null cells: a client reads them as text, and a Null would
// fail that conversion, so a database NULL becomes the empty text.
#pragma once

#include "platform/automation/Variant.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kvshell {

class ServiceValues {
public:
    // Empty and Null read as the empty text; anything else as its text.
    static QString text(const kv::Variant& value);
    // The elements of a one-dimensional array; a scalar is one element; Empty none.
    static std::vector<kv::Variant> elements(const kv::Variant& value);
    // Element `index` of elements(value) as text; empty when absent.
    static QString elementText(const kv::Variant& value, std::size_t index);
    // A database cell as a client reads it (Null becomes "").
    static kv::Variant cell(const kv::Variant& value);
    // Rows as a two-dimensional array, row first, bounds from 0.
    static kv::Variant table(const std::vector<std::vector<kv::Variant>>& rows, int columnCount);
    // A comma-separated list of names, trimmed, empty names dropped.
    static QStringList names(const QString& list);
};

} // namespace kvshell
