// ColumnarTable: the cells of a two-dimensional array as column blocks, the body
// of a table in version 2 of VariantCodec's binary form.
//
// Each column is one block, after a kind byte:
//   values  (0): every cell as a tagged value (the codec writes and reads them);
//   doubles (1), int32s (2): a state byte, then one machine number per cell;
//   texts   (3): a state byte, the count of distinct texts, each as a 32-bit
//                length and UTF-16 characters, a reference width (1, 2 or 4),
//                then one little-endian reference per cell.
// The state byte is 1 when the column has Empty or Null cells; a byte per cell
// follows then (0 a value, 1 Null, 2 Empty). A column is typed when all its other
// cells have one type (Double, Int32 or String), else it is written as values.
// Both sides sweep the table row by row, so that a table larger than the caches
// is read once per pass rather than once per column.
//
// Reading checks every length against the input and raises
// AutomationError("Malformed binary packet: ...") instead of reading past it;
// every cell of one distinct text shares one string.
#pragma once

#include "platform/automation/Variant.h"

#include <QByteArray>
#include <functional>

namespace kv::columnar {

// Appends the blocks of `rows` x `width` row-major `cells` to `out` (none without rows).
void write(QByteArray& out, const Variant* cells, std::size_t rows, std::size_t width,
           const std::function<void(const Variant&)>& writeValue);

// Reads the blocks at data[position...] into `cells` (which start Empty),
// advancing `position`.
// The caller reads nothing for a table without cells.
void read(const char* data, std::size_t size, std::size_t& position, Variant* cells, std::size_t rows,
          std::size_t width, const std::function<Variant()>& readValue);

} // namespace kv::columnar
