/*
 * Holds every row of one result as text and serves it to ReadCursor's shared packet loops. The
 * constructor fixes each column's stored kind and boolean flag from the first row's type numbers.
 * Each append then copies one single-row result into the shared byte buffer, with one
 * offset/length entry per cell. Source walks those entries from nextRow_, and each fetch or
 * fetchCells builds a fresh Source over it. All rows are appended before the first fetch.
 */
#include "appserver/database/PgCursor.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace kv::server {
namespace {

// Type numbers of pg_type that arrive as numbers.
constexpr Oid booleanType = 16;
constexpr Oid bigintType = 20;
constexpr Oid smallintType = 21;
constexpr Oid integerType = 23;
constexpr Oid oidType = 26;
constexpr Oid realType = 700;
constexpr Oid doubleType = 701;
constexpr Oid numericType = 1700;

// Booleans and oids are read as integers; any type not listed here, such as text or dates, is
// handed out as text.
StoredKind kindOfType(Oid type)
{
    switch (type) {
    case booleanType:
    case bigintType:
    case smallintType:
    case integerType:
    case oidType:
        return StoredKind::Integer;
    case realType:
    case doubleType:
    case numericType:
        return StoredKind::Number;
    default:
        return StoredKind::Text;
    }
}

// The cap is shown in whole megabytes by integer division: the default 256 * 1024 * 1024 gives
// "256".
QString tooLarge(std::int64_t byteCap)
{
    return QStringLiteral("查询结果过大: 超过 %1 MB, 请缩小查询条件").arg(byteCap / (1024 * 1024));
}

} // namespace

// Reads the cursor's stored rows in order; the position lives in nextRow_, so a later fetch goes
// on where the last one stopped.
struct PgCursor::Source {
    PgCursor& cursor;
    const Value* row = nullptr;

    bool next()
    {
        if (cursor.nextRow_ >= std::size_t(cursor.rowsStored_))
            return false;
        // Rows are row-major with one Value per column: with 3 columns and nextRow_ 2 the row
        // starts at values_[6].
        row = cursor.values_.data() + cursor.nextRow_ * cursor.names_.size();
        ++cursor.nextRow_;
        return true;
    }
    // A cell is NULL only when its length is -1; otherwise its kind comes from the column's type,
    // the same for every row.
    StoredKind kind(int column) const { return row[column].length < 0 ? StoredKind::Null : cursor.kinds_[column]; }
    const char* raw(int column) const { return cursor.bytes_.data() + row[column].offset; }
    std::int64_t integer(int column) const
    {
        if (row[column].length < 0)
            return 0;
        if (cursor.booleans_[column])
            return *raw(column) == 't' ? 1 : 0;
        // strtoll stops at the NUL that append wrote after each value.
        return std::strtoll(raw(column), nullptr, 10);
    }
    double number(int column) const { return row[column].length < 0 ? 0.0 : std::strtod(raw(column), nullptr); }
    std::string_view text(int column) const
    {
        if (row[column].length < 0)
            return {};
        // The length excludes that NUL.
        return {raw(column), std::size_t(row[column].length)};
    }
};

// Only firstRow's column types are read, so every later row is taken to have the same types.
PgCursor::PgCursor(const QueryLimits& limits, const pg_result* firstRow, QStringList names)
    : ReadCursor(limits, int(names.size())), names_(std::move(names))
{
    for (int column = 0; column < int(names_.size()); ++column) {
        const Oid type = PQftype(firstRow, column);
        kinds_.push_back(kindOfType(type));
        booleans_.push_back(type == booleanType);
    }
}

bool PgCursor::append(const pg_result* row)
{
    // At the cap the row is refused before anything is stored, which tells the caller to stop
    // streaming.
    if (rowsStored_ >= limits_.rowCap)
        return false;
    const int columns = int(names_.size());
    for (int column = 0; column < columns; ++column) {
        if (PQgetisnull(row, 0, column)) {
            // Offset 0 is never read for NULL; the -1 length marks it.
            values_.push_back({0, -1});
            continue;
        }
        const int length = PQgetlength(row, 0, column);
        values_.push_back({std::int64_t(bytes_.size()), length});
        bytes_.append(PQgetvalue(row, 0, column), std::size_t(length));
        bytes_.push_back('\0');
    }
    ++rowsStored_;
    // The same measure the reading applies: a cell costs at least a number's room.
    if (std::int64_t(bytes_.size()) + rowsStored_ * 8 * columns > limits_.byteCap)
        throw DatabaseError(tooLarge(limits_.byteCap));
    return true;
}

std::int64_t PgCursor::fetch(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Variant>& cells)
{
    Source source{*this};
    return fetchFrom(source, maxRows, kinds, cells);
}

std::int64_t PgCursor::fetchCells(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Cell>& cells,
                                  std::vector<QString>& texts)
{
    Source source{*this};
    return fetchCellsFrom(source, maxRows, kinds, cells, texts);
}

} // namespace kv::server
