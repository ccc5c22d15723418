/*
 * Stores a column's texts as UTF-8, first as a dictionary and, once it proves mostly distinct, as
 * a plain arena. In dictionary mode set encodes the QString into scratch_, finds or adds its
 * distinct entry through a linear-probing table over the dictionary's spans, and writes that
 * entry's index into a packed per-row reference of width_ bytes. In plain mode set encodes
 * straight into the arena. text returns the row's span as a view into bytes_. resize must cover a
 * row before set or text touches it, and for a dictionary it makes distinct index 0 the empty text
 * that unset cells read.
 */
#include "platform/dataset/TextColumn.h"

#include "platform/dataset/DataSetError.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace kv {

namespace {

// The table's size on the first distinct text; doubling from here keeps it a power of two, so a
// mask can replace the modulo.
constexpr std::size_t firstSlotCount = 64;

} // namespace

// Must agree byte for byte with writeUtf8, which writes into exactly this many bytes. For example,
// "é" (U+00E9) counts 2, a valid surrogate pair counts 4, and a lone surrogate counts 3, the size
// of the U+FFFD that replaces it.
std::size_t TextColumn::utf8Length(QStringView text)
{
    std::size_t length = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(unit) && index + 1 < text.size()
                   && QChar::isLowSurrogate(text[index + 1].unicode())) {
            length += 4;
            ++index;
        } else {
            length += 3;
        }
    }
    return length;
}

namespace {

// Qt's own encoder would allocate a QByteArray per cell; this one writes in place
// (`out` has room for utf8Length(text) bytes). A lone surrogate becomes U+FFFD.
void writeUtf8(char* out, QStringView text)
{
    for (qsizetype index = 0; index < text.size(); ++index) {
        char32_t code = text[index].unicode();
        if (code < 0x80) {
            *out++ = char(code);
        } else if (code < 0x800) {
            *out++ = char(0xC0 | (code >> 6));
            *out++ = char(0x80 | (code & 0x3F));
        } else if (QChar::isHighSurrogate(code) && index + 1 < text.size()
                   && QChar::isLowSurrogate(text[index + 1].unicode())) {
            // The pair becomes one code point of at least 0x10000, which needs the four-byte form;
            // the pre-increment consumes the low surrogate.
            code = QChar::surrogateToUcs4(char16_t(code), text[++index].unicode());
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            // U+FFFD also takes three bytes, so the replacement keeps the count utf8Length gave.
            if (QChar::isSurrogate(code))
                code = QChar::ReplacementCharacter;
            *out++ = char(0xE0 | (code >> 12));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        }
    }
}

// Hashes are never stored: rehash recomputes them from each distinct text's bytes.
std::size_t hashOf(std::string_view bytes)
{
    return std::hash<std::string_view>()(bytes);
}

// Spans hold 32-bit offsets and lengths, so the arena must stay addressable by them; checking
// before any byte is added leaves the column unchanged when this throws.
void checkArenaRoom(std::size_t used, std::size_t adding)
{
    if (used + adding > std::numeric_limits<std::uint32_t>::max())
        throw DataSetError(QStringLiteral("Text storage of a column exceeds its limit"));
}

} // namespace

// New reference bytes are zero, which is distinct index 0, the empty text added on the first
// resize; new plain spans default to offset 0 and length 0, which also read as empty.
void TextColumn::resize(Row rows)
{
    if (plain_) {
        spans_.resize(rows);
    } else {
        if (spans_.empty())
            addDistinct(std::string_view(), hashOf(std::string_view()));   // what a cell never set reads
        references_.resize(std::size_t(rows) * std::size_t(width_));
    }
    rows_ = rows;
}

// A dictionary reserves width_ bytes per row; widen later carries this reservation over to the new
// width.
void TextColumn::reserve(Row rows)
{
    if (plain_)
        spans_.reserve(rows);
    else
        references_.reserve(std::size_t(rows) * std::size_t(width_));
}

// Growing to at least double the capacity keeps repeated small reservations from reallocating on
// every call, while a first reservation on an empty arena takes exactly what is asked.
void TextColumn::reserveBytes(std::size_t bytes)
{
    if (!plain_)
        return;
    const std::size_t needed = bytes_.size() + bytes;
    // Sizing the arena once keeps a large load from doubling its bytes' memory.
    if (needed > bytes_.capacity())
        bytes_.reserve(std::max(needed, bytes_.empty() ? 0 : 2 * bytes_.capacity()));
}

void TextColumn::shrinkToFit()
{
    bytes_.shrink_to_fit();
    spans_.shrink_to_fit();
    references_.shrink_to_fit();
}

// Assigning a fresh column frees every buffer and returns to dictionary mode with width 1.
void TextColumn::clear()
{
    *this = TextColumn();
}

std::size_t TextColumn::memoryBytes() const
{
    return bytes_.capacity() + spans_.capacity() * sizeof(Span) + slots_.capacity() * sizeof(std::uint32_t)
        + references_.capacity();
}

std::string_view TextColumn::text(Row row) const
{
    return bytesOf(plain_ ? spans_[row] : spans_[reference(row)]);
}

// In dictionary mode stored_ counts every set, overwrites included, and is what mostlyDistinct
// weighs the distinct count against.
void TextColumn::set(Row row, const QString& text)
{
    if (plain_) {
        setPlain(row, text);
        return;
    }
    setReference(row, referenceOf(text));
    ++stored_;
    if (mostlyDistinct())
        becomePlain();
}

std::uint32_t TextColumn::referenceOf(const QString& text)
{
    // The character address, shifted past its low bits, picks one of recentCount slots. A hit
    // needs the same pointer and size, which is the same text because the slot keeps that string
    // alive.
    RecentText& recent = recent_[(reinterpret_cast<std::uintptr_t>(text.constData()) >> 4) % recentCount];
    if (text.constData() == recent.text.constData() && text.size() == recent.text.size())
        return recent.reference;
    scratch_.resize(utf8Length(text));
    writeUtf8(scratch_.data(), text);
    const std::string_view bytes(scratch_);
    const std::size_t hash = hashOf(bytes);
    // slots_ is a power of two in size, so the mask wraps the probe. A slot of 0 is empty; any
    // other value is a distinct index plus one.
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot] != 0 && bytesOf(spans_[slots_[slot] - 1]) != bytes)
        slot = (slot + 1) & mask;
    // A miss reaches an empty slot; addDistinct then places the new index itself, possibly by
    // rehashing the whole table.
    const std::uint32_t found = slots_[slot] != 0 ? slots_[slot] - 1 : addDistinct(bytes, hash);
    // Only a string that owns its characters may be remembered by address: raw
    // data could be freed and its address reused by another text of equal length.
    if (text.data_ptr().isMutable())
        recent = RecentText{text, found};
    return found;
}

std::uint32_t TextColumn::addDistinct(std::string_view bytes, std::size_t hash)
{
    checkArenaRoom(bytes_.size(), bytes.size());
    const auto index = std::uint32_t(spans_.size());
    spans_.push_back(Span{std::uint32_t(bytes_.size()), std::uint32_t(bytes.size())});
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    // Keeps the table at most half full. For example, the 33rd distinct text in 64 slots makes 66
    // > 64, so the table is rebuilt at 128 slots, and the rebuild already includes the span just
    // pushed.
    if (spans_.size() * 2 > slots_.size()) {
        rehash(std::max(firstSlotCount, slots_.size() * 2));
    } else {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = index + 1;
    }
    // Widening happens before the new index is written, so setReference always has room for it.
    // Width 1 holds indices up to 255, so the 257th distinct text (index 256) moves to 2 bytes;
    // index 65536 moves to 4.
    if (width_ == 1 && spans_.size() > 0x100)
        widen(2);
    else if (width_ == 2 && spans_.size() > 0x10000)
        widen(4);
    return index;
}

void TextColumn::rehash(std::size_t slotCount)
{
    slots_.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    for (std::uint32_t index = 0; index < spans_.size(); ++index) {
        std::size_t slot = hashOf(bytesOf(spans_[index])) & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = index + 1;
    }
}

// References sit at byte offsets with no alignment, so memcpy reads them in native byte order.
std::uint32_t TextColumn::reference(Row row) const
{
    const std::uint8_t* at = references_.data() + std::size_t(row) * std::size_t(width_);
    switch (width_) {
    case 1:
        return *at;
    case 2: {
        std::uint16_t value;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    default: {
        std::uint32_t value;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    }
}

// Stores only the low width_ bytes; addDistinct widens first, so every index fits.
void TextColumn::setReference(Row row, std::uint32_t value)
{
    std::uint8_t* at = references_.data() + std::size_t(row) * std::size_t(width_);
    switch (width_) {
    case 1:
        *at = std::uint8_t(value);
        break;
    case 2: {
        const auto narrow = std::uint16_t(value);
        std::memcpy(at, &narrow, sizeof(narrow));
        break;
    }
    default:
        std::memcpy(at, &value, sizeof(value));
        break;
    }
}

void TextColumn::widen(int width)
{
    std::vector<std::uint8_t> wider;
    // Keeps the row count the old reservation covered. For example, 1000 rows reserved at width 1
    // become room for 2000 bytes at width 2.
    wider.reserve(std::max(references_.capacity() / std::size_t(width_), std::size_t(rows_)) * std::size_t(width));
    wider.resize(std::size_t(rows_) * std::size_t(width));
    // All values are read at the old width before width_ changes, since reference() decodes by
    // width_.
    std::vector<std::uint32_t> values(rows_);
    for (Row row = 0; row < rows_; ++row)
        values[row] = reference(row);
    references_.swap(wider);
    width_ = width;
    for (Row row = 0; row < rows_; ++row)
        setReference(row, values[row]);
}

// For example, 70000 distinct texts after 100000 sets gives 140000 > 100000, so the column turns
// plain; the first part keeps any column with at most 65536 distinct texts as a dictionary.
bool TextColumn::mostlyDistinct() const
{
    return spans_.size() > dictionaryTrial && spans_.size() * 2 > stored_;
}

// Every cell takes the span of its distinct text: the bytes stay where they are
// and are shared by the cells that held the same reference.
void TextColumn::becomePlain()
{
    std::vector<Span> cells(rows_);
    for (Row row = 0; row < rows_; ++row)
        cells[row] = spans_[reference(row)];
    spans_.swap(cells);
    // Plain mode needs neither the table nor the references, and the recent entries hold
    // dictionary indices that no longer mean anything.
    slots_ = {};
    references_ = {};
    recent_ = {};
    plain_ = true;
}

void TextColumn::setPlain(Row row, const QString& text)
{
    // The text is written into the arena first so it can be compared in place; when it matches the
    // row before, the arena is cut back to its old size. For example, "EUR" after "EUR" adds 3
    // bytes, then drops them and copies the earlier span.
    const std::size_t offset = bytes_.size();
    const std::size_t length = utf8Length(text);
    checkArenaRoom(offset, length);
    bytes_.resize(offset + length);
    writeUtf8(bytes_.data() + offset, text);
    spans_[row] = Span{std::uint32_t(offset), std::uint32_t(length)};
    // Results repeat their codes from record to record: a text equal to the record
    // before shares its bytes. Arena bytes never change in place, so sharing is safe.
    if (row > 0) {
        const Span previous = spans_[row - 1];
        if (previous.length == length && std::memcmp(bytes_.data() + previous.offset, bytes_.data() + offset, length) == 0) {
            bytes_.resize(offset);
            spans_[row] = previous;
        }
    }
}

} // namespace kv
