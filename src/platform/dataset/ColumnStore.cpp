/*
 * Keeps rows in per-column typed vectors. storageOf picks each column's vector kind, growColumn
 * keeps every column's value vector and null bitmap as long as rowCount_, and storeValue converts
 * a Variant into that vector and clears the null bit. Rows are added one at a time by appendRow,
 * or in bulk by appendRows, which maps packet columns to store columns, pre-sizes plain text
 * arenas and writes the cells. value turns a cell back into a Variant, and compare orders two rows
 * of one column with nulls first. setColumns replaces all columns and resets the row count to
 * zero.
 */
#include "platform/dataset/ColumnStore.h"

#include "platform/dataset/DataSetError.h"

#include <QAnyStringView>
#include <QDate>
#include <QDateTime>
#include <QUtf8StringView>
#include <algorithm>
#include <limits>

namespace kv {

namespace {

// Dates are kept as Julian day numbers; this turns one back into a QDateTime at time 00:00.
QDateTime dateFromJulianDay(std::int32_t day)
{
    return QDateTime(QDate::fromJulianDay(day), QTime(0, 0));
}

// A three-way compare built only on operator<. For doubles, a NaN compares equal to any value.
template <typename T>
int compareValues(T left, T right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

} // namespace

// Date is stored as Int32 (the Julian day) and DateTime as Int64 (milliseconds since the epoch).
// Any type not listed here, String included, is stored as text.
ColumnStore::Storage ColumnStore::storageOf(FieldType type)
{
    switch (type) {
    case FieldType::Boolean:
        return Storage::Byte;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Date:
        return Storage::Int32;
    case FieldType::LargeInt:
    case FieldType::DateTime:
        return Storage::Int64;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return Storage::Double;
    default:
        return Storage::Text;
    }
}

// Drops every column and its data and rebuilds the columns from types. Their vectors stay empty
// until rows are added.
void ColumnStore::setColumns(const std::vector<FieldType>& types)
{
    columns_.clear();
    columns_.resize(types.size());
    for (std::size_t index = 0; index < types.size(); ++index) {
        columns_[index].type = types[index];
        columns_[index].storage = storageOf(types[index]);
    }
    rowCount_ = 0;
}

// Reserves only the vector that matches each column's storage, plus its null bitmap.
void ColumnStore::reserve(Row rows)
{
    for (Column& column : columns_) {
        column.nulls.reserve(rows);
        switch (column.storage) {
        case Storage::Byte: column.bytes.reserve(rows); break;
        case Storage::Int32: column.int32s.reserve(rows); break;
        case Storage::Int64: column.int64s.reserve(rows); break;
        case Storage::Double: column.doubles.reserve(rows); break;
        case Storage::Text: column.texts.reserve(rows); break;
        }
    }
}

// Shrinks every vector, not only the one in use; the unused ones are empty anyway.
void ColumnStore::shrinkToFit()
{
    for (Column& column : columns_) {
        column.bytes.shrink_to_fit();
        column.int32s.shrink_to_fit();
        column.int64s.shrink_to_fit();
        column.doubles.shrink_to_fit();
        column.texts.shrinkToFit();
        column.nulls.shrink_to_fit();
    }
}

// Empties every column's vectors and its text column but keeps the columns and their types.
void ColumnStore::clear()
{
    for (Column& column : columns_) {
        column.bytes = {};
        column.int32s = {};
        column.int64s = {};
        column.doubles = {};
        column.texts.clear();
        column.nulls = {};
    }
    rowCount_ = 0;
}

// New rows start null: the bitmap grows with true, and the value vector grows with zeros that
// value, textView and compare never read while the null bit is set.
void ColumnStore::growColumn(Column& column, Row rows)
{
    column.nulls.resize(rows, true);
    switch (column.storage) {
    case Storage::Byte: column.bytes.resize(rows); break;
    case Storage::Int32: column.int32s.resize(rows); break;
    case Storage::Int64: column.int64s.resize(rows); break;
    case Storage::Double: column.doubles.resize(rows); break;
    case Storage::Text: column.texts.resize(rows); break;
    }
}

ColumnStore::Row ColumnStore::appendRow()
{
    // Row is 32-bit, so the store holds at most 4294967295 rows.
    if (rowCount_ == std::numeric_limits<Row>::max())
        throw DataSetError(QStringLiteral("Too many records"));
    const Row row = rowCount_++;
    for (Column& column : columns_)
        growColumn(column, rowCount_);
    return row;
}

// Values that don't fill a whole row are ignored: 10 values of width 3 give 3 rows. A zero or
// negative width adds nothing.
void ColumnStore::appendRows(const std::vector<Variant>& rowMajorValues, int packetColumnCount,
                             const std::vector<int>& packetColumnOf)
{
    if (packetColumnCount <= 0)
        return;
    const std::size_t width = std::size_t(packetColumnCount);
    const std::size_t added = rowMajorValues.size() / width;
    // The check is done in 64 bits before rowCount_ moves, so a packet that would overflow throws
    // with the store unchanged.
    if (std::uint64_t(rowCount_) + added > std::numeric_limits<Row>::max())
        throw DataSetError(QStringLiteral("Too many records"));
    const Row first = rowCount_;
    rowCount_ += Row(added);
    std::vector<std::pair<std::size_t, int>> sources;   // (store column, packet column)
    for (std::size_t columnIndex = 0; columnIndex < columns_.size(); ++columnIndex) {
        growColumn(columns_[columnIndex], rowCount_);
        // Store columns beyond packetColumnOf, mapped to -1, or mapped to an out-of-range packet
        // column stay null.
        const int source = columnIndex < packetColumnOf.size() ? packetColumnOf[columnIndex] : -1;
        if (source >= 0 && source < packetColumnCount)
            sources.emplace_back(columnIndex, source);
    }
    reserveArenas(rowMajorValues, width, sources);
    // Row by row: the packet is read once, front to back, and each column is written in order.
    for (std::size_t rowIndex = 0; rowIndex < added; ++rowIndex) {
        const Variant* rowValues = rowMajorValues.data() + rowIndex * width;
        for (const auto& [columnIndex, source] : sources) {
            const Variant& cell = rowValues[source];
            // Null and empty cells are skipped, so they keep the null bit that growColumn set.
            if (!cell.isEmptyOrNull())
                storeValue(columns_[columnIndex], first + Row(rowIndex), cell);
        }
    }
}

// Sums the UTF-8 length of each plain text column's string cells over all packet rows and reserves
// that many bytes once, so the arena doesn't regrow during the write loop. Non-string cells, which
// are converted later with toString, are not counted.
void ColumnStore::reserveArenas(const std::vector<Variant>& rowMajorValues, std::size_t width,
                                const std::vector<std::pair<std::size_t, int>>& sources)
{
    // Only texts stored plainly take their bytes per cell; a dictionary cannot tell ahead.
    std::vector<std::pair<std::size_t, int>> plain;
    for (const auto& source : sources) {
        const Column& column = columns_[source.first];
        if (column.storage == Storage::Text && !column.texts.isDictionary())
            plain.push_back(source);
    }
    if (plain.empty())
        return;
    std::vector<std::size_t> bytes(columns_.size(), 0);
    for (std::size_t offset = 0; offset + width <= rowMajorValues.size(); offset += width) {
        for (const auto& [columnIndex, source] : plain) {
            if (const QString* text = rowMajorValues[offset + std::size_t(source)].stringValue())
                bytes[columnIndex] += TextColumn::utf8Length(*text);
        }
    }
    for (const auto& [columnIndex, source] : plain)
        columns_[columnIndex].texts.reserveBytes(bytes[columnIndex]);
}

bool ColumnStore::isNull(int column, Row row) const
{
    return columns_[std::size_t(column)].nulls[row];
}

// Date comes back from its Julian day, DateTime from milliseconds since the epoch, and text is
// decoded from UTF-8. SmallInt comes back as int.
Variant ColumnStore::value(int columnIndex, Row row) const
{
    const Column& column = columns_[std::size_t(columnIndex)];
    if (column.nulls[row])
        return Variant::null();
    switch (column.type) {
    case FieldType::Boolean:
        return Variant(column.bytes[row] != 0);
    case FieldType::SmallInt:
    case FieldType::Integer:
        return Variant(int(column.int32s[row]));
    case FieldType::Date:
        return Variant(dateFromJulianDay(column.int32s[row]));
    case FieldType::LargeInt:
        return Variant(column.int64s[row]);
    case FieldType::DateTime:
        return Variant(QDateTime::fromMSecsSinceEpoch(column.int64s[row]));
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return Variant(column.doubles[row]);
    default:
    {
        const std::string_view bytes = textView(columnIndex, row);
        return Variant(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    }
    }
}

// A null or empty value only sets the null bit; the old bits stay in the vector unread.
void ColumnStore::setValue(int columnIndex, Row row, const Variant& value)
{
    Column& column = columns_[std::size_t(columnIndex)];
    if (value.isEmptyOrNull()) {
        column.nulls[row] = true;
        return;
    }
    storeValue(column, row, value);
}

// The row must already exist in the column. An invalid date or date-time throws before anything is
// written, so the cell keeps its previous value and null bit. Currency and BCD are held as double,
// and a non-string value in a text column is stored through toString.
void ColumnStore::storeValue(Column& column, Row row, const Variant& value)
{
    switch (column.type) {
    case FieldType::Boolean:
        column.bytes[row] = value.toBool() ? 1 : 0;
        break;
    case FieldType::SmallInt:
    case FieldType::Integer:
        column.int32s[row] = value.toInt();
        break;
    case FieldType::Date: {
        const QDate date = value.toDateTime().date();
        if (!date.isValid())
            throw DataSetError(QStringLiteral("'%1' is not a valid date").arg(value.toString()));
        column.int32s[row] = std::int32_t(date.toJulianDay());
        break;
    }
    case FieldType::LargeInt:
        column.int64s[row] = value.toInt64();
        break;
    case FieldType::DateTime: {
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid())
            throw DataSetError(QStringLiteral("'%1' is not a valid date and time").arg(value.toString()));
        column.int64s[row] = moment.toMSecsSinceEpoch();
        break;
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        column.doubles[row] = value.toDouble();
        break;
    default:
        if (const QString* text = value.stringValue())
            column.texts.set(row, *text);
        else
            column.texts.set(row, value.toString());
        break;
    }
    column.nulls[row] = false;
}

// Each cell goes through Variant, so a null source cell makes the target cell null.
void ColumnStore::copyRow(Row from, Row to)
{
    for (int columnIndex = 0; columnIndex < columnCount(); ++columnIndex)
        setValue(columnIndex, to, value(columnIndex, from));
}

// An empty view stands for a null cell, an empty text and any non-text column alike.
std::string_view ColumnStore::textView(int columnIndex, Row row) const
{
    const Column& column = columns_[std::size_t(columnIndex)];
    if (column.storage != Storage::Text || column.nulls[row])
        return {};
    return column.texts.text(row);
}

// Compares case-insensitively through QAnyStringView over the UTF-8 bytes, or else as raw bytes.
// The result is clamped to -1, 0 or 1.
int ColumnStore::compareTexts(std::string_view left, std::string_view right, bool caseInsensitive)
{
    const int result = caseInsensitive
        ? QAnyStringView::compare(QUtf8StringView(left.data(), qsizetype(left.size())),
                                  QUtf8StringView(right.data(), qsizetype(right.size())), Qt::CaseInsensitive)
        : left.compare(right);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Nulls sort before every value and two nulls are equal. caseInsensitive matters only for text
// columns.
int ColumnStore::compare(int columnIndex, Row left, Row right, bool caseInsensitive) const
{
    const Column& column = columns_[std::size_t(columnIndex)];
    const bool leftNull = column.nulls[left];
    const bool rightNull = column.nulls[right];
    if (leftNull || rightNull)
        return leftNull == rightNull ? 0 : (leftNull ? -1 : 1);
    switch (column.storage) {
    case Storage::Byte: return compareValues(column.bytes[left], column.bytes[right]);
    case Storage::Int32: return compareValues(column.int32s[left], column.int32s[right]);
    case Storage::Int64: return compareValues(column.int64s[left], column.int64s[right]);
    case Storage::Double: return compareValues(column.doubles[left], column.doubles[right]);
    case Storage::Text:
        return compareTexts(textView(columnIndex, left), textView(columnIndex, right), caseInsensitive);
    }
    return 0;
}

// Counts vector capacities rather than sizes, with the null bitmap taken as one bit per slot.
std::size_t ColumnStore::memoryBytes() const
{
    std::size_t total = 0;
    for (const Column& column : columns_) {
        total += column.bytes.capacity() + column.int32s.capacity() * sizeof(std::int32_t)
            + column.int64s.capacity() * sizeof(std::int64_t) + column.doubles.capacity() * sizeof(double)
            + column.texts.memoryBytes()
            + column.nulls.capacity() / 8;
    }
    return total;
}

} // namespace kv
