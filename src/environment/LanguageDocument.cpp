/*
 * Turns a language file's bytes into text, either as UTF-8 or in the encoding its XML declaration
 * names, and hands UTF-8 to pugixml. Open, decode and parse failures all leave as
 * LanguageControllerError.
 */
#include "environment/LanguageDocument.h"

#include "environment/LanguageControllerError.h"
#include "platform/system/EncodingError.h"
#include "platform/system/TextCodec.h"

#include <QFile>
#include <QRegularExpression>

namespace kv {
namespace {

TextEncoding declaredEncoding(const QByteArray& bytes)
{
    // The declaration is ASCII in every encoding this system meets.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([A-Za-z0-9_.-]+)["'])"));
    // Only the first 200 bytes are searched, read as Latin-1 so that each byte maps to one
    // character. Any name other than the three Big5 ones, or no declaration at all, falls back to
    // GBK.
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(200)));
    const QString name = match.hasMatch() ? match.captured(1).toUpper() : QString();
    if (name == QLatin1String("BIG5") || name == QLatin1String("CP950") || name == QLatin1String("BIG5-HKSCS"))
        return TextEncoding::Big5;
    return TextEncoding::Gbk;
}

QString describeParseError(const pugi::xml_parse_result& result, const QByteArray& utf8)
{
    const QByteArray before = utf8.left(qsizetype(result.offset));
    const int line = int(before.count('\n')) + 1;
    const int column = int(QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size()) + 1;
    return QStringLiteral("%1 at line %2, column %3").arg(QString::fromUtf8(result.description())).arg(line).arg(column);
}

std::unique_ptr<pugi::xml_document> parseUtf8(const QByteArray& utf8)
{
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw LanguageControllerError(describeParseError(result, utf8));
    return document;
}

} // namespace

QString LanguageDocument::decodeFileBytes(const QByteArray& bytes)
{
    if (TextCodec::isValidUtf8(bytes)) {
        QString text = QString::fromUtf8(bytes);
        // Decoding keeps a byte-order mark as U+FEFF; it is dropped so the text starts with its
        // first real character.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return TextCodec::decode(bytes, declaredEncoding(bytes));
}

std::unique_ptr<pugi::xml_document> LanguageDocument::fromFile(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw LanguageControllerError(QStringLiteral("Cannot Find File %1!").arg(filePath));
    try {
        return parseUtf8(decodeFileBytes(file.readAll()).toUtf8());
    } catch (const EncodingError& error) {
        // TextCodec raises EncodingError for undecodable bytes; it is rethrown with the same
        // message, so callers catch a single error type.
        throw LanguageControllerError(error.message());
    }
}

std::unique_ptr<pugi::xml_document> LanguageDocument::fromText(const QString& text)
{
    return parseUtf8(text.toUtf8());
}

} // namespace kv
