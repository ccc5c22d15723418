// LegacyEncoding: UTF-8 text to the byte form of a legacy code page (GBK for
// 936, Big5 as code page 950 defines it), through iconv.
//
// Never substitutes: a character without a form in the target encoding fails
// with KVL_UNMAPPABLE naming the character's position. Also holds the UTF-8
// check every entry point applies to its input.
#pragma once

#include <string>
#include <string_view>

namespace kvl {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

// Encodes UTF-8 text for code page 936 or 950; throws ConversionError.
std::string encodeForCodePage(std::string_view utf8, int codePage);

} // namespace kvl
