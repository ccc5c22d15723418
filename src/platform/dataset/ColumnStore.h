// ColumnStore: the record storage of a client data set, one typed vector per
// column, built for results of a million rows.
//
// Numbers, booleans, dates and date-times live in plain vectors of their machine
// type (no heap allocation per cell); texts of a column live in a TextColumn as
// UTF-8 (repeated codes stored once, each cell a small reference to them); a
// bitmap per column marks nulls. Texts compare by their UTF-8 bytes, which is
// code point order. Rows are addressed by their physical row number, which never
// changes while the store lives, so it can serve as a bookmark.
//
// The store knows nothing of fields, states, order or change logs: the data set
// layers those on top. Values come in and go out as kv::Variant; a value that
// cannot be read as the column's type raises DataSetError.
#pragma once

#include "platform/automation/Variant.h"
#include "platform/dataset/FieldType.h"
#include "platform/dataset/TextColumn.h"

#include <QString>
#include <string_view>
#include <cstdint>
#include <vector>

namespace kv {

class ColumnStore {
public:
    using Row = std::uint32_t;

    void setColumns(const std::vector<FieldType>& types);
    int columnCount() const { return int(columns_.size()); }
    FieldType columnType(int column) const { return columns_[std::size_t(column)].type; }
    Row rowCount() const { return rowCount_; }

    void reserve(Row rows);
    // Gives back what growing left unused (once a result is complete).
    void shrinkToFit();
    void clear();                  // drops every row, keeps the columns
    Row appendRow();               // a new row whose cells are all null

    // Appends rowCount rows from row-major packet values. packetColumnOf[c] is the
    // packet column that feeds store column c, or -1 to leave it null.
    void appendRows(const std::vector<Variant>& rowMajorValues, int packetColumnCount,
                    const std::vector<int>& packetColumnOf);

    bool isNull(int column, Row row) const;
    Variant value(int column, Row row) const;
    void setValue(int column, Row row, const Variant& value);
    void copyRow(Row from, Row to);

    // Typed access for sorting and searching (valid for the matching column kinds).
    // The UTF-8 bytes of a text cell; empty for null cells and other columns.
    std::string_view textView(int column, Row row) const;
    int compare(int column, Row left, Row right, bool caseInsensitive) const;
    static int compareTexts(std::string_view left, std::string_view right, bool caseInsensitive);

    // Bytes reserved by the vectors and arenas of the store.
    std::size_t memoryBytes() const;

    enum class Storage { Byte, Int32, Int64, Double, Text };
    static Storage storageOf(FieldType type);

    struct Column {
        FieldType type = FieldType::String;
        Storage storage = Storage::Text;
        std::vector<std::uint8_t> bytes;
        std::vector<std::int32_t> int32s;
        std::vector<std::int64_t> int64s;
        std::vector<double> doubles;
        TextColumn texts;
        std::vector<bool> nulls;
    };
    const Column& column(int column) const { return columns_[std::size_t(column)]; }

private:
    void growColumn(Column& column, Row rows);
    void storeValue(Column& column, Row row, const Variant& value);
    void reserveArenas(const std::vector<Variant>& rowMajorValues, std::size_t width,
                       const std::vector<std::pair<std::size_t, int>>& sources);

    std::vector<Column> columns_;
    Row rowCount_ = 0;
};

} // namespace kv
