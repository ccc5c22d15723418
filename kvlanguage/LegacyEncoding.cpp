/*
 * Checks that bytes are well-formed UTF-8, and encodes UTF-8 text to GBK or CP950 through iconv,
 * failing with ConversionError rather than substituting a character. encodeForCodePage turns the
 * code page into an iconv name and opens a converter for each call in an IconvHandle, which closes
 * it on every exit. It converts the whole text in a single iconv call.
 */
#include "LegacyEncoding.h"

#include "Kvlanguage.h"
#include "ScriptConverter.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace kvl {
namespace {

const char* iconvName(int codePage)
{
    switch (codePage) {
    case 936: return "GBK";
    case 950: return "CP950";
    default: return nullptr;
    }
}

class IconvHandle {
public:
    explicit IconvHandle(const char* target) : handle_(iconv_open(target, "UTF-8")) {}
    ~IconvHandle()
    {
        if (valid())
            iconv_close(handle_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    // iconv_open reports failure as (iconv_t)-1, not null, so that value is what is tested here
    // and before closing.
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

size_t utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    size_t index = 0;
    while (index < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[index]);
        const size_t length = utf8SequenceLength(lead);
        if (length == 0 || index + length > bytes.size())
            return false;
        // Keeps the payload bits of the lead byte: for the 3-byte lead 0xE4, the mask 0x7F >> 3 =
        // 0x0F leaves 0x4.
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t offset = 1; offset < length; ++offset) {
            const auto next = static_cast<unsigned char>(bytes[index + offset]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Rejects overlong forms, values past U+10FFFF and surrogates: C0 80 decodes to 0, which
        // is below the 0x80 that a 2-byte form needs.
        static constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallestOfLength[length] || codePoint > 0x10FFFF
            || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        index += length;
    }
    return true;
}

std::string encodeForCodePage(std::string_view utf8, int codePage)
{
    const char* target = iconvName(codePage);
    if (!target)
        throw ConversionError(KVL_INVALID_ARGUMENT, "unknown code page " + std::to_string(codePage));
    IconvHandle converter(target);
    if (!converter.valid())
        throw ConversionError(KVL_CONVERTER_UNAVAILABLE, std::string("iconv cannot encode ") + target);

    // GBK and CP950 take at most two bytes per character, never more than twice its UTF-8 length,
    // so one call fits in this buffer.
    std::string encoded(utf8.size() * 2 + 4, '\0');
    char* input = const_cast<char*>(utf8.data());
    size_t inputLeft = utf8.size();
    char* output = encoded.data();
    size_t outputLeft = encoded.size();
    if (iconv(converter.get(), &input, &inputLeft, &output, &outputLeft) == static_cast<size_t>(-1)) {
        // The bytes consumed locate the character iconv stopped at; its length comes from its lead
        // byte, at least 1, so the message quotes it whole.
        const size_t position = utf8.size() - inputLeft;
        const size_t length = std::max<size_t>(1, utf8SequenceLength(static_cast<unsigned char>(utf8[position])));
        throw ConversionError(KVL_UNMAPPABLE, "character \"" + std::string(utf8.substr(position, length))
                                                  + "\" at byte " + std::to_string(position)
                                                  + " has no form in code page " + std::to_string(codePage));
    }
    encoded.resize(encoded.size() - outputLeft);
    return encoded;
}

} // namespace kvl
