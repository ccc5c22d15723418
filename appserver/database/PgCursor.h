// PgCursor: the rows of one client statement that PostgreSQL streamed in,
// handed out in packets like any ReadCursor.
//
// PostgreSQL keeps one statement running per connection, while a provider may
// hold several cursors open between calls; so the rows are streamed in when the
// cursor opens (one row at a time, stopping at the row cap and raising at the
// byte cap) and the connection is free again at once. Values are kept in their
// text form in one buffer; numbers are converted as they are handed out.
#pragma once

#include "appserver/database/ReadCursor.h"

#include <string>

struct pg_result;

namespace kv::server {

class PgCursor final : public ReadCursor {
public:
    // `names` are the result's column names as the client wrote them.
    PgCursor(const QueryLimits& limits, const pg_result* firstRow, QStringList names);

    // Adds the one row of a single-row result; false (and nothing added) once
    // the row cap is met. Raises DatabaseError past the byte cap.
    bool append(const pg_result* row);

    int columnCount() const override { return int(names_.size()); }
    QString columnName(int column) const override { return names_.value(column); }
    std::int64_t fetch(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Variant>& cells) override;
    std::int64_t fetchCells(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Cell>& cells,
                            std::vector<QString>& texts) override;

private:
    struct Source;
    struct Value {
        std::int64_t offset;
        std::int32_t length;    // -1 for NULL
    };
    QStringList names_;
    std::vector<StoredKind> kinds_;     // by column, from the column's type
    std::vector<bool> booleans_;        // "t"/"f" columns, read as 1/0
    std::string bytes_;                 // every value, each followed by a NUL
    std::vector<Value> values_;         // row-major
    std::size_t nextRow_ = 0;
    std::int64_t rowsStored_ = 0;
};

} // namespace kv::server
