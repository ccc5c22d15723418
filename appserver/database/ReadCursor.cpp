#include "appserver/database/ReadCursor.h"

#include <algorithm>
#include <bit>

namespace kv::server {

ReadCursor::ReadCursor(const QueryLimits& limits, int columns) : limits_(limits), columns_(columns) {}

void ReadCursor::sizeTextSlots(std::int64_t maxRows)
{
    const std::size_t wanted = maxRows <= 0 || std::uint64_t(maxRows) >= mostTextSlots
        ? mostTextSlots
        : std::max(fewestTextSlots, std::bit_ceil(std::size_t(maxRows)));
    if (wanted <= textSlotsPerColumn_)
        return;
    // Texts already cached are only forgotten: a later repeat is decoded again.
    textSlots_.assign(std::size_t(columns_) * wanted, TextSlot{});
    textSlotsPerColumn_ = wanted;
}

ReadCursor::TextSlot& ReadCursor::sharedSlot(int column, const char* bytes, int length)
{
    // The slot is chosen by the length and the first and last eight bytes: cheap
    // for long texts, and a collision only costs a decode.
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::memcpy(&head, bytes, std::size_t(std::min(length, 8)));
    if (length > 8)
        std::memcpy(&tail, bytes + length - 8, 8);
    std::uint64_t hash = (std::uint64_t(length) + 1) * 0x9E3779B97F4A7C15ull;
    hash ^= head * 0xC2B2AE3D27D4EB4Full;
    hash ^= (tail + (hash >> 31)) * 0x165667B19E3779F9ull;
    hash ^= hash >> 29;
    TextSlot& slot = textSlots_[std::size_t(column) * textSlotsPerColumn_ + std::size_t(hash % textSlotsPerColumn_)];
    const bool same = slot.bytes.size() == length && !slot.text.isNull()
        && std::memcmp(slot.bytes.constData(), bytes, std::size_t(length)) == 0;
    if (!same) {
        slot.bytes = QByteArray(bytes, length);
        slot.text = QString::fromUtf8(bytes, length);
        if (slot.text.isNull())
            slot.text = QLatin1String("");
        slot.generation = 0;
    }
    return slot;
}

bool ReadCursor::rowCapReached()
{
    if (rowsRead_ < limits_.rowCap)
        return false;
    truncated_ = true;
    atEnd_ = true;
    return true;
}

void ReadCursor::countBytes(int columns)
{
    // Texts were counted as they were read; every cell costs at least a number's room.
    bytesRead_ += 8 * columns;
    if (bytesRead_ > limits_.byteCap) {
        atEnd_ = true;
        throw DatabaseError(QStringLiteral("查询结果过大: 超过 %1 MB, 请缩小查询条件").arg(limits_.byteCap / (1024 * 1024)));
    }
}

} // namespace kv::server
