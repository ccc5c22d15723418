// LanguageDocument: parses the XML of a language file into a pugixml document.
//
// pugixml reads UTF-8 only, so a file in a legacy encoding is transcoded first:
// bytes that are valid UTF-8 (with or without a byte-order mark) are read as
// UTF-8; otherwise the encoding named by the XML declaration is used (GB2312,
// GBK, GB18030 and CP936 as GBK; BIG5 and CP950 as Big5), and GBK when there is
// none. Undecodable bytes, a missing file and a parse error all raise
// LanguageControllerError; a parse error carries the parser's reason and where.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <pugixml.hpp>

namespace kv {

class LanguageDocument {
public:
    static std::unique_ptr<pugi::xml_document> fromFile(const QString& filePath);
    static std::unique_ptr<pugi::xml_document> fromText(const QString& text);
    // The file's bytes as UTF-8 text, transcoded as described above.
    static QString decodeFileBytes(const QByteArray& bytes);
};

} // namespace kv
