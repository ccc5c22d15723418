// TextCodec: checked conversion between QString and the byte forms of text that
// this system meets at its file and wire boundaries: UTF-8, and the legacy Chinese
// code pages GBK (code page 936) and Big5 (code page 950, with the vendor
// extensions that code page carries).
//
// Every conversion is exact or raises EncodingError: an invalid byte sequence, a
// sequence cut off at the end, or a character without a form in the target
// encoding is reported with its position, never replaced. The legacy conversions
// run through iconv. This class does not detect encodings of whole files (IniFile
// does that) and knows nothing of simplified/traditional script conversion.
#pragma once

#include "platform/system/EncodingError.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kv {

enum class TextEncoding {
    Utf8,
    Gbk,    // code page 936
    Big5,   // code page 950
};

class TextCodec {
public:
    // 936 -> Gbk, 950 -> Big5; other code pages have no legacy byte form here.
    static std::optional<TextEncoding> encodingForCodePage(int codePage);
    static QString encodingName(TextEncoding encoding);   // "UTF-8", "GBK", "Big5"

    static QString decode(const QByteArray& bytes, TextEncoding encoding);
    static QByteArray encode(const QString& text, TextEncoding encoding);

    static bool isValidUtf8(const QByteArray& bytes);
};

} // namespace kv
