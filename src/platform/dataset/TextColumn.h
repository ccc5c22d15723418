// TextColumn: the texts of one column of a ColumnStore, as UTF-8 bytes.
//
// A result repeats its codes (supplier, currency, unit, state) from record to
// record, so a column starts as a dictionary: each distinct text is stored once
// and every cell holds a 1-, 2- or 4-byte reference to it, the width growing with
// the number of distinct texts. A column that turns out mostly distinct (document
// numbers, remarks) switches for good to plain storage: one byte arena with an
// (offset, length) span per cell, where a text equal to the cell before shares
// its bytes. Either way a changed text is added (to the dictionary or the arena)
// and the old bytes stay until clear(), so a view read before stays valid until
// the next change.
//
// The column knows nothing of nulls: a cell never set reads as the empty text,
// and the store keeps the null marks. Not thread-safe. A column whose bytes would
// pass 4 GiB raises DataSetError.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class TextColumn {
public:
    using Row = std::uint32_t;

    // A dictionary with more distinct texts than this, and more than half as many
    // as cells stored, is mostly distinct. Below, references of one or two bytes
    // cost less than a span per cell whatever the texts; a smaller trial would
    // also judge a column by its first rows, which often are all distinct.
    static constexpr std::size_t dictionaryTrial = 0x10000;

    void resize(Row rows);
    void reserve(Row rows);
    // Room for `bytes` more text bytes (plain storage only: a dictionary cannot tell).
    void reserveBytes(std::size_t bytes);
    void shrinkToFit();
    void clear();

    void set(Row row, const QString& text);
    std::string_view text(Row row) const;

    bool isDictionary() const { return !plain_; }
    // The reference width of a dictionary column (1, 2 or 4); 0 for plain storage.
    int referenceWidth() const { return plain_ ? 0 : width_; }
    std::size_t distinctCount() const { return plain_ ? 0 : spans_.size(); }
    std::size_t memoryBytes() const;

    // The UTF-8 length of `text` as the column stores it.
    static std::size_t utf8Length(QStringView text);

private:
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    std::uint32_t referenceOf(const QString& text);
    std::uint32_t addDistinct(std::string_view bytes, std::size_t hash);
    std::uint32_t reference(Row row) const;
    void setReference(Row row, std::uint32_t value);
    void widen(int width);
    void rehash(std::size_t slotCount);
    bool mostlyDistinct() const;
    void becomePlain();
    void setPlain(Row row, const QString& text);
    std::string_view bytesOf(Span span) const { return {bytes_.data() + span.offset, span.length}; }

    bool plain_ = false;
    Row rows_ = 0;
    // Dictionary: the distinct texts' bytes and spans, an open-addressing table of
    // (distinct index + 1), and a reference of width_ bytes per cell.
    // Plain: the cells' bytes and one span per cell.
    std::vector<char> bytes_;
    std::vector<Span> spans_;
    std::vector<std::uint32_t> slots_;
    std::vector<std::uint8_t> references_;
    int width_ = 1;
    std::size_t stored_ = 0;
    // Texts stored lately, by the address of their characters: a packet's repeated
    // texts are often one shared string. Each is kept alive so that its address
    // cannot be reused by another text.
    struct RecentText {
        QString text;
        std::uint32_t reference = 0;
    };
    static constexpr std::size_t recentCount = 64;
    std::array<RecentText, recentCount> recent_;
    std::string scratch_;
};

} // namespace kv
