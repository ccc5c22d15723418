// ReadCursor: an open read-only statement of a client that hands out its rows in
// packets, whichever engine runs it.
//
// Each engine supplies a row source (the SQLite cursor steps its statement, the
// PostgreSQL cursor walks the rows it streamed in); the packet loops below are
// shared and inlined into each engine's cursor, so the cells are read without a
// virtual call each. The row cap ends the reading (`truncated`), the byte cap
// raises DatabaseError with a clear text. Used by one thread at a time.
#pragma once

#include "platform/automation/AutomationError.h"
#include "platform/automation/Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace kv::server {

class DatabaseError : public AutomationError {
public:
    using AutomationError::AutomationError;
};

struct QueryLimits {
    std::int64_t rowCap = 2'000'000;
    int timeLimitMilliseconds = 30'000;
    std::int64_t byteCap = 256LL * 1024 * 1024;   // text and numbers read by one cursor
    // The tables a client statement may read (any case); empty allows every
    // table of the schema. System tables and functions outside the allow-list
    // are refused whatever this says.
    QStringList readableTables;
};

// How a stored column is read into a Variant.
enum class CellKind { Dynamic, Text, Integer, Number };

// What an engine stored in one cell of the current row.
enum class StoredKind { Null, Text, Integer, Number };

class ReadCursor {
public:
    virtual ~ReadCursor() = default;
    ReadCursor(const ReadCursor&) = delete;
    ReadCursor& operator=(const ReadCursor&) = delete;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // Reads up to `maxRows` rows (all remaining when maxRows <= 0) into `cells`,
    // row-major, one Variant per cell; returns the number of rows read.
    virtual std::int64_t fetch(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Variant>& cells) = 0;
    // The compact form of a packet's cells: numbers inline, texts as indexes into
    // a per-packet list of distinct texts. The provider turns them into Variants
    // in place, so no cell is built twice.
    struct Cell {
        enum Kind : std::uint8_t { Null, Text, Integer, Number };
        union {
            double number;
            std::int64_t integer;
            std::uint32_t text;
        };
        Kind kind;
    };
    // As fetch; `texts` collects the distinct texts of one packet (pass it empty
    // for a new packet and unchanged for the next chunk of the same packet).
    virtual std::int64_t fetchCells(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Cell>& cells,
                                    std::vector<QString>& texts) = 0;
    bool atEnd() const { return atEnd_; }
    bool truncated() const { return truncated_; }

protected:
    ReadCursor(const QueryLimits& limits, int columns);

    // A row source offers: bool next() (false at the end; raises on failure),
    // StoredKind kind(column), std::int64_t integer(column), double number(column)
    // and std::string_view text(column) (data() is null for NULL).
    template <typename Source>
    std::int64_t fetchFrom(Source& source, std::int64_t maxRows, const std::vector<CellKind>& kinds,
                           std::vector<Variant>& cells);
    template <typename Source>
    std::int64_t fetchCellsFrom(Source& source, std::int64_t maxRows, const std::vector<CellKind>& kinds,
                                std::vector<Cell>& cells, std::vector<QString>& texts);

    QueryLimits limits_;
    std::int64_t rowsRead_ = 0;
    std::int64_t bytesRead_ = 0;
    bool atEnd_ = false;
    bool truncated_ = false;

private:
    // Texts repeat within a column (codes, names, states): a small cache per
    // column hands out the same shared string instead of decoding it again.
    struct TextSlot {
        QByteArray bytes;
        QString text;
        std::uint32_t packetIndex = 0;      // position in the packet's text list
        std::uint32_t generation = 0;       // the packet that position belongs to
    };
    TextSlot& sharedSlot(int column, const char* bytes, int length);
    // Sizes the cache for a fetch of `maxRows` (0 or less: all): a packet of ten
    // rows does not pay for a cache built for thousands. It only grows.
    void sizeTextSlots(std::int64_t maxRows);
    bool rowCapReached();                   // ends the reading at the row cap
    void countBytes(int columns);           // adds a row's cells; raises past the byte cap
    static StoredKind wanted(CellKind kind, StoredKind stored);
    std::uint32_t packetGeneration_ = 0;
    int columns_ = 0;
    static constexpr std::size_t fewestTextSlots = 16;
    static constexpr std::size_t mostTextSlots = 512;
    std::size_t textSlotsPerColumn_ = 0;
    std::vector<TextSlot> textSlots_;    // columns x textSlotsPerColumn_
};

inline StoredKind ReadCursor::wanted(CellKind kind, StoredKind stored)
{
    if (stored == StoredKind::Null)
        return stored;
    switch (kind) {
    case CellKind::Text:
        return StoredKind::Text;
    case CellKind::Integer:
        return StoredKind::Integer;
    case CellKind::Number:
        return StoredKind::Number;
    case CellKind::Dynamic:
        break;
    }
    return stored;
}

template <typename Source>
std::int64_t ReadCursor::fetchFrom(Source& source, std::int64_t maxRows, const std::vector<CellKind>& kinds,
                                   std::vector<Variant>& cells)
{
    sizeTextSlots(maxRows);
    std::int64_t rowsThisPacket = 0;
    while (!atEnd_ && (maxRows <= 0 || rowsThisPacket < maxRows) && !rowCapReached()) {
        if (!source.next()) {
            atEnd_ = true;
            break;
        }
        for (int column = 0; column < columns_; ++column) {
            const CellKind kind = column < int(kinds.size()) ? kinds[column] : CellKind::Dynamic;
            // A declared text column needs no type query: NULL is the only value without text.
            const StoredKind stored = kind == CellKind::Text ? StoredKind::Text : wanted(kind, source.kind(column));
            if (stored == StoredKind::Number) {
                cells.emplace_back(source.number(column));
            } else if (stored == StoredKind::Integer) {
                const std::int64_t value = source.integer(column);
                if (value >= INT32_MIN && value <= INT32_MAX)
                    cells.emplace_back(int(value));
                else
                    cells.emplace_back(value);
            } else if (stored == StoredKind::Text) {
                const std::string_view bytes = source.text(column);
                if (!bytes.data()) {
                    cells.push_back(Variant::null());
                    continue;
                }
                bytesRead_ += std::int64_t(bytes.size());
                cells.emplace_back(sharedSlot(column, bytes.data(), int(bytes.size())).text);
            } else {
                cells.push_back(Variant::null());
            }
        }
        countBytes(columns_);
        ++rowsRead_;
        ++rowsThisPacket;
    }
    return rowsThisPacket;
}

template <typename Source>
std::int64_t ReadCursor::fetchCellsFrom(Source& source, std::int64_t maxRows, const std::vector<CellKind>& kinds,
                                        std::vector<Cell>& cells, std::vector<QString>& texts)
{
    if (atEnd_)
        return 0;
    sizeTextSlots(maxRows);
    if (texts.empty())
        ++packetGeneration_;
    std::int64_t rowsThisPacket = 0;
    while ((maxRows <= 0 || rowsThisPacket < maxRows) && !rowCapReached()) {
        if (!source.next()) {
            atEnd_ = true;
            break;
        }
        for (int column = 0; column < columns_; ++column) {
            Cell& cell = cells.emplace_back();
            const CellKind kind = column < int(kinds.size()) ? kinds[column] : CellKind::Dynamic;
            const StoredKind stored = kind == CellKind::Text ? StoredKind::Text : wanted(kind, source.kind(column));
            if (stored == StoredKind::Number) {
                cell.kind = Cell::Number;
                cell.number = source.number(column);
            } else if (stored == StoredKind::Integer) {
                cell.kind = Cell::Integer;
                cell.integer = source.integer(column);
            } else if (stored == StoredKind::Text) {
                const std::string_view bytes = source.text(column);
                if (!bytes.data()) {
                    cell.kind = Cell::Null;
                    continue;
                }
                bytesRead_ += std::int64_t(bytes.size());
                TextSlot& slot = sharedSlot(column, bytes.data(), int(bytes.size()));
                if (slot.generation != packetGeneration_) {
                    // A text kept from an earlier packet is copied: that packet may be
                    // released on another thread while this one is built, and two
                    // threads counting references to one string slow each other down.
                    const bool earlier = slot.generation != 0;
                    slot.generation = packetGeneration_;
                    slot.packetIndex = std::uint32_t(texts.size());
                    texts.push_back(earlier ? QString(slot.text.constData(), slot.text.size()) : slot.text);
                }
                cell.kind = Cell::Text;
                cell.text = slot.packetIndex;
            } else {
                cell.kind = Cell::Null;
            }
        }
        countBytes(columns_);
        ++rowsRead_;
        ++rowsThisPacket;
    }
    return rowsThisPacket;
}

} // namespace kv::server
