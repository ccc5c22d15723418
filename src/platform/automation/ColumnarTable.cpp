/*
 * Encodes a row-major table of Variants column by column and decodes it back. write sweeps the
 * cells once, letting collect sort each column into doubles, int32s, texts or tagged values and
 * gather its block, then emits a kind byte and a block per column, with each texts column's
 * strings gathered by its own Dictionary. read parses every column's block through Input, which
 * bounds each length by the data, and only then fills the cells row by row with setCell. Tagged
 * values go through the caller's writeValue and readValue in the same column order on both sides,
 * so those two must match.
 */
#include "platform/automation/ColumnarTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

namespace kv::columnar {
namespace {

// The kind byte written before each column block; readColumn rejects any byte above KindTexts.
enum Kind : std::uint8_t { KindValues = 0, KindDoubles = 1, KindInt32s = 2, KindTexts = 3 };
// One state byte per cell; readColumn rejects any byte above CellEmpty.
enum CellState : std::uint8_t { CellValue = 0, CellNull = 1, CellEmpty = 2 };

// Every read check raises through here, so each decoding failure is one AutomationError with this
// prefix.
[[noreturn]] void malformed(const char* what)
{
    throw AutomationError(QStringLiteral("Malformed binary packet: %1").arg(QLatin1String(what)));
}

void append(QByteArray& out, const void* data, std::size_t size)
{
    out.append(static_cast<const char*>(data), qsizetype(size));
}

template <typename T>
void put(QByteArray& out, T value)
{
    append(out, &value, sizeof(T));
}

// The distinct texts of one column, found by their characters; a string met
// again (one shared string for a repeated value) is found by its address.
class Dictionary {
public:
    // Returns the 0-based index of text among the column's distinct texts, adding it when new. A
    // 64-entry cache keyed by the character pointer catches a shared string met again; otherwise a
    // linear-probing table of power-of-two size, kept at most half full, compares characters.
    // Slots hold index + 1, so 0 marks a free slot. Example: the first call finds no slots, grows
    // the table to 64, stores 1 and returns 0.
    std::uint32_t referenceOf(const QString& text)
    {
        Recent& recent = recent_[(reinterpret_cast<std::uintptr_t>(text.constData()) >> 4) % recent_.size()];
        if (recent.characters == text.constData() && recent.size == text.size())
            return recent.reference;
        if (distinct_.size() * 2 >= slots_.size())
            rehash(std::max<std::size_t>(64, slots_.size() * 2));
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = qHash(QStringView(text)) & mask;
        while (slots_[slot] != 0 && *distinct_[slots_[slot] - 1] != text)
            slot = (slot + 1) & mask;
        if (slots_[slot] == 0) {
            distinct_.push_back(&text);
            slots_[slot] = std::uint32_t(distinct_.size());
        }
        recent = Recent{text.constData(), text.size(), slots_[slot] - 1};
        return recent.reference;
    }
    const std::vector<const QString*>& distinct() const { return distinct_; }

private:
    // Reinserts every distinct text under its index; count must be a power of two for the mask to
    // cover every slot.
    void rehash(std::size_t count)
    {
        slots_.assign(count, 0);
        for (std::uint32_t index = 0; index < distinct_.size(); ++index) {
            std::size_t slot = qHash(QStringView(*distinct_[index])) & (count - 1);
            while (slots_[slot] != 0)
                slot = (slot + 1) & (count - 1);
            slots_[slot] = index + 1;
        }
    }

    struct Recent {
        const QChar* characters = nullptr;
        qsizetype size = -1;
        std::uint32_t reference = 0;
    };
    std::array<Recent, 64> recent_;
    std::vector<const QString*> distinct_;   // the cells stay alive while the table is written
    std::vector<std::uint32_t> slots_;
};

// One column as it is collected: its kind follows the type of its first cell
// with a value, and the column falls back to tagged values at the first cell
// of another type.
struct ColumnOut {
    // Stays Empty until the first cell with a value fixes the column's type.
    VarType type = VarType::Empty;
    // Once set, collect ignores the rest of the column and write hands its cells to writeValue.
    bool mixed = false;
    bool hasStates = false;
    Kind kind = KindValues;
    std::size_t leading = 0;   // Empty or Null cells before the first value
    std::vector<std::uint8_t> states;
    // The raw bytes of one double or int32 per row, placeholders included.
    std::vector<char> numbers;
    // One dictionary index per row; Empty and Null rows hold 0.
    std::vector<std::uint32_t> references;
    Dictionary dictionary;
};

Kind kindOf(VarType type)
{
    switch (type) {
    case VarType::Double: return KindDoubles;
    case VarType::Int32: return KindInt32s;
    case VarType::String: return KindTexts;
    default: return KindValues;
    }
}

template <typename Number>
void appendNumber(std::vector<char>& out, Number number)
{
    const std::size_t at = out.size();
    out.resize(at + sizeof(Number));
    std::memcpy(out.data() + at, &number, sizeof(Number));
}

// What an Empty or Null cell holds in its column's block.
void appendPlaceholder(ColumnOut& column)
{
    // Keeps one entry per row so the reader can index the block by row; a values column needs
    // none, since its cells are written whole.
    switch (column.kind) {
    case KindDoubles: appendNumber(column.numbers, 0.0); break;
    case KindInt32s: appendNumber(column.numbers, std::int32_t(0)); break;
    case KindTexts: column.references.push_back(0); break;
    default: break;
    }
}

// Drops what was gathered: a values column is written straight from the cells, so none of it is
// read again.
void becomeValues(ColumnOut& column)
{
    column.mixed = true;
    column.kind = KindValues;
    column.states = {};
    column.numbers = {};
    column.references = {};
}

// Runs at the first value: sizes the block for all rows and backfills a placeholder for each
// leading Empty or Null cell. Example: Null, Empty, 2.5 gives leading 2, so two 0.0 doubles go in
// before collect appends 2.5.
void startKind(ColumnOut& column, VarType type, std::size_t rows)
{
    column.type = type;
    column.kind = kindOf(type);
    if (column.kind == KindValues)
        return;
    if (column.kind == KindTexts)
        column.references.reserve(rows);
    else
        column.numbers.reserve(rows * (column.kind == KindDoubles ? sizeof(double) : sizeof(std::int32_t)));
    for (std::size_t cell = 0; cell < column.leading; ++cell)
        appendPlaceholder(column);
}

// Takes the column's cell of the next row. A column whose cells are all Empty or Null never gets a
// type and is written as values.
void collect(ColumnOut& column, const Variant& cell, std::size_t rows)
{
    if (column.mixed)
        return;
    if (cell.isEmptyOrNull()) {
        column.hasStates = true;
        column.states.push_back(cell.isNull() ? CellNull : CellEmpty);
        if (column.type == VarType::Empty)
            ++column.leading;
        else
            appendPlaceholder(column);
        return;
    }
    column.states.push_back(CellValue);
    const VarType type = cell.type();
    if (column.type == VarType::Empty)
        startKind(column, type, rows);
    else if (type != column.type)
        return becomeValues(column);
    switch (column.kind) {
    case KindDoubles: appendNumber(column.numbers, cell.toDouble()); break;
    case KindInt32s: appendNumber(column.numbers, std::int32_t(cell.toInt())); break;
    case KindTexts: column.references.push_back(column.dictionary.referenceOf(*cell.stringValue())); break;
    default: break;
    }
}

// Writes the dictionary, then each row's reference at the narrowest width that holds every index:
// 256 distinct texts fit 1 byte, 300 need 2, more than 65536 need 4.
void writeTexts(QByteArray& out, const ColumnOut& column)
{
    const std::vector<const QString*>& distinct = column.dictionary.distinct();
    put(out, std::uint32_t(distinct.size()));
    for (const QString* text : distinct) {
        put(out, std::uint32_t(text->size()));
        append(out, text->constData(), std::size_t(text->size()) * sizeof(QChar));
    }
    const std::size_t width = distinct.size() <= 0x100 ? 1 : (distinct.size() <= 0x10000 ? 2 : 4);
    put(out, std::uint8_t(width));
    const qsizetype at = out.size();
    out.resize(at + qsizetype(column.references.size() * width));
    char* write = out.data() + at;
    for (const std::uint32_t reference : column.references) {
        std::memcpy(write, &reference, width);   // the low bytes, little-endian
        write += width;
    }
}

// ---- reading ----

class Input {
public:
    // position is held by reference, so each take advances the caller's position.
    Input(const char* data, std::size_t size, std::size_t& position) : data_(data), size_(size), position_(position) {}
    const char* take(std::size_t bytes)
    {
        // Compared against the remainder so a huge byte count cannot wrap the sum; this needs
        // position to be within size.
        if (bytes > size_ - position_)
            malformed("it ends early");
        const char* at = data_ + position_;
        position_ += bytes;
        return at;
    }
    template <typename T>
    T get()
    {
        T value;
        std::memcpy(&value, take(sizeof(T)), sizeof(T));
        return value;
    }

private:
    const char* data_;
    std::size_t size_;
    std::size_t& position_;
};

// states, numbers and references point into the input rather than copying it, so data must stay
// alive until read has filled the cells.
struct ColumnIn {
    Kind kind = KindValues;
    const std::uint8_t* states = nullptr;
    const char* numbers = nullptr;
    const char* references = nullptr;
    std::size_t referenceWidth = 0;
    std::vector<Variant> values;   // all cells of a values column
    std::vector<QString> texts;    // a texts column's distinct texts
};

// Each distinct text becomes one QString here, and setCell assigns those, so cells of one text
// share it.
void readTexts(Input& input, ColumnIn& column, std::size_t rows)
{
    const auto count = input.get<std::uint32_t>();
    // The count comes from the input, so the reservation is bounded by rows.
    column.texts.reserve(std::min<std::size_t>(count, rows));
    for (std::uint32_t index = 0; index < count; ++index) {
        const auto length = input.get<std::uint32_t>();
        const char* characters = input.take(std::size_t(length) * sizeof(QChar));
        column.texts.emplace_back(reinterpret_cast<const QChar*>(characters), qsizetype(length));
    }
    column.referenceWidth = input.get<std::uint8_t>();
    if (column.referenceWidth != 1 && column.referenceWidth != 2 && column.referenceWidth != 4)
        malformed("text reference width");
    column.references = input.take(rows * column.referenceWidth);
    for (std::size_t row = 0; row < rows; ++row) {
        std::uint32_t reference = 0;
        std::memcpy(&reference, column.references + row * column.referenceWidth, column.referenceWidth);
        // A reference must name a dictionary text, except on an Empty or Null row, whose
        // placeholder setCell never reads.
        if (reference >= count && !(column.states && column.states[row] != CellValue))
            malformed("a text reference beyond its dictionary");
    }
}

// Reads one kind byte and its block: a values column calls readValue once per row, while a typed
// column keeps pointers into the input, reading its states before its numbers or texts.
ColumnIn readColumn(Input& input, std::size_t rows, const std::function<Variant()>& readValue)
{
    ColumnIn column;
    column.kind = Kind(input.get<std::uint8_t>());
    if (column.kind == KindValues) {
        column.values.reserve(rows);
        for (std::size_t row = 0; row < rows; ++row)
            column.values.push_back(readValue());
        return column;
    }
    if (column.kind > KindTexts)
        malformed("unknown column kind");
    const auto hasStates = input.get<std::uint8_t>();
    if (hasStates > 1)
        malformed("column states");
    if (hasStates) {
        column.states = reinterpret_cast<const std::uint8_t*>(input.take(rows));
        if (std::any_of(column.states, column.states + rows, [](std::uint8_t state) { return state > CellEmpty; }))
            malformed("column states");
    }
    if (column.kind == KindTexts)
        readTexts(input, column, rows);
    else
        column.numbers = input.take(rows * (column.kind == KindDoubles ? sizeof(double) : sizeof(std::int32_t)));
    return column;
}

// Sets the cell in place by its type: no Variant is built to be moved in.
void setCell(Variant& cell, const ColumnIn& column, std::size_t row)
{
    if (column.kind == KindValues) {
        cell = column.values[row];
        return;
    }
    if (column.states && column.states[row] != CellValue) {
        if (column.states[row] == CellNull)
            cell = Variant::null();
        return;   // the table's cells start Empty
    }
    switch (column.kind) {
    case KindDoubles: {
        double number;
        std::memcpy(&number, column.numbers + row * sizeof(double), sizeof(double));
        cell = number;
        return;
    }
    case KindInt32s: {
        std::int32_t number;
        std::memcpy(&number, column.numbers + row * sizeof(std::int32_t), sizeof(std::int32_t));
        cell = int(number);
        return;
    }
    default: {
        std::uint32_t reference = 0;
        std::memcpy(&reference, column.references + row * column.referenceWidth, column.referenceWidth);
        // readTexts checked this index against the dictionary for every value row.
        cell = column.texts[reference];
        return;
    }
    }
}

} // namespace

// Two passes: one row-major sweep collects every column, then the columns are emitted in order, a
// values column straight from cells with a stride of width.
void write(QByteArray& out, const Variant* cells, std::size_t rows, std::size_t width,
           const std::function<void(const Variant&)>& writeValue)
{
    if (rows == 0)
        return;   // the reader expects no blocks: there is no cell to read
    std::vector<ColumnOut> columns(width);
    for (ColumnOut& column : columns)
        column.states.reserve(rows);
    // One sweep over the cells: a table larger than the caches is read once.
    for (std::size_t row = 0; row < rows; ++row) {
        // The row's first cell; the inner loop hands each column its own cell, left to right.
        const Variant* cell = cells + row * width;
        for (ColumnOut& column : columns)
            collect(column, *cell++, rows);
    }
    for (std::size_t index = 0; index < width; ++index) {
        const ColumnOut& column = columns[index];
        put(out, std::uint8_t(column.kind));
        if (column.kind == KindValues) {
            for (std::size_t row = 0; row < rows; ++row)
                writeValue(cells[row * width + index]);
            continue;
        }
        put(out, std::uint8_t(column.hasStates ? 1 : 0));
        if (column.hasStates)
            append(out, column.states.data(), column.states.size());
        if (column.kind == KindTexts)
            writeTexts(out, column);
        else
            append(out, column.numbers.data(), column.numbers.size());
    }
}

// Every block is read and checked before any cell is set, so a malformed packet throws with the
// cells left as they were.
void read(const char* data, std::size_t size, std::size_t& position, Variant* cells, std::size_t rows,
          std::size_t width, const std::function<Variant()>& readValue)
{
    Input input(data, size, position);
    std::vector<ColumnIn> columns;
    columns.reserve(width);
    for (std::size_t index = 0; index < width; ++index)
        columns.push_back(readColumn(input, rows, readValue));
    // Fills row-major, advancing cells once per column in each row.
    for (std::size_t row = 0; row < rows; ++row) {
        for (const ColumnIn& column : columns)
            setCell(*cells++, column, row);
    }
}

} // namespace kv::columnar
