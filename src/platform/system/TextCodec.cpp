/*
 * Converts between QString and UTF-8, GBK or Big5 bytes with iconv, always by way of UTF-16LE.
 * convert runs one iconv descriptor over the whole input, grows the output buffer on E2BIG, and
 * classifies any stop as invalid, incomplete or inexact. decode and encode turn every failure into
 * EncodingError: decode reports a byte offset, and encode reports a character index and code point
 * name. IconvHandle ties the descriptor to the scope of one conversion, so it is closed even when
 * an exception leaves that scope.
 */
#include "platform/system/TextCodec.h"

#include <cerrno>
#include <iconv.h>

namespace kv {
namespace {

// Every conversion goes through UTF-16LE, QString's own storage, so that an
// error position maps directly onto a byte offset or a character index.
constexpr const char* InternalForm = "UTF-16LE";

const char* iconvName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Gbk: return "GBK";
    // Big5 uses iconv's CP950 table, the code page form with its extensions.
    case TextEncoding::Big5: return "CP950";
    }
    return "UTF-8";
}

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from))
    {
        // iconv_open signals an unsupported pair by returning (iconv_t)-1. Throwing from the
        // constructor means the destructor never runs, so that value is never passed to
        // iconv_close.
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw EncodingError(QStringLiteral("No converter from %1 to %2 on this system")
                                    .arg(QLatin1StringView(from), QLatin1StringView(to)));
    }
    ~IconvHandle() { iconv_close(handle_); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

// Invalid comes from EILSEQ or any other error, Incomplete from EINVAL (input ending inside a
// sequence), and Inexact from iconv counting irreversible conversions.
enum class Failure { None, Invalid, Incomplete, Inexact };

struct ConversionResult {
    QByteArray output;
    Failure failure = Failure::None;
    qsizetype failedAt = 0;     // byte offset in the input
};

ConversionResult convert(const char* to, const char* from, const QByteArray& input)
{
    IconvHandle converter(to, from);
    ConversionResult result;
    // Example: 10 input bytes start with 36 bytes of room. The E2BIG branch below grows the buffer
    // when that is not enough.
    result.output.resize(input.size() * 2 + 16);
    // POSIX iconv takes char** for the input, but it only advances the pointer; it never writes
    // through it.
    char* inputPointer = const_cast<char*>(input.constData());
    size_t inputLeft = size_t(input.size());
    size_t written = 0;
    size_t inexactCount = 0;
    while (inputLeft > 0) {
        char* outputPointer = result.output.data() + written;
        size_t outputLeft = size_t(result.output.size()) - written;
        const size_t status = iconv(converter.get(), &inputPointer, &inputLeft, &outputPointer, &outputLeft);
        // written is recomputed from outputPointer before any resize, because a resize may move
        // the buffer; outputPointer is rebuilt from data() on every pass.
        written = size_t(outputPointer - result.output.data());
        if (status != size_t(-1)) {
            // A non-error return means all input was consumed, and status is the count of
            // irreversible conversions.
            inexactCount += status;
            break;
        }
        if (errno == E2BIG) {
            // iconv has already advanced inputPointer and inputLeft, so after doubling the buffer
            // the loop resumes where the conversion stopped.
            result.output.resize(result.output.size() * 2);
            continue;
        }
        result.failure = errno == EINVAL ? Failure::Incomplete : Failure::Invalid;
        // failedAt is the offset of the first byte iconv could not convert.
        result.failedAt = inputPointer - input.constData();
        break;
    }
    // The output is trimmed to the bytes actually written, on failure as well.
    result.output.resize(qsizetype(written));
    if (result.failure == Failure::None && inexactCount > 0)
        result.failure = Failure::Inexact;
    return result;
}

QByteArray utf16Bytes(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

bool isSurrogatePairAt(const QString& text, qsizetype index)
{
    // The bounds check keeps a high surrogate at the end of the text from reading past it.
    return text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate();
}

// "U+1F600"; a lone surrogate is named by its own code unit.
QString codePointNameAt(const QString& text, qsizetype index)
{
    const char32_t codePoint = isSurrogatePairAt(text, index)
                                   ? QChar::surrogateToUcs4(text.at(index), text.at(index + 1))
                                   : text.at(index).unicode();
    // Example: the pair D83D DE00 gives "U+1F600", and 'A' is padded to "U+0041".
    return QStringLiteral("U+") + QString::number(codePoint, 16).toUpper().rightJustified(4, u'0');
}

} // namespace

std::optional<TextEncoding> TextCodec::encodingForCodePage(int codePage)
{
    if (codePage == 936)
        return TextEncoding::Gbk;
    if (codePage == 950)
        return TextEncoding::Big5;
    // Any other code page, such as 437 or 1252, has no legacy form.
    return std::nullopt;
}

QString TextCodec::encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Gbk: return QStringLiteral("GBK");
    case TextEncoding::Big5: return QStringLiteral("Big5");
    }
    return {};
}

QString TextCodec::decode(const QByteArray& bytes, TextEncoding encoding)
{
    const ConversionResult result = convert(InternalForm, iconvName(encoding), bytes);
    const QString name = encodingName(encoding);
    switch (result.failure) {
    case Failure::None:
        break;
    case Failure::Invalid:
        throw EncodingError(QStringLiteral("Cannot decode %1 text: invalid byte sequence at byte %2")
                                .arg(name).arg(result.failedAt),
                            result.failedAt);
    case Failure::Incomplete:
        throw EncodingError(QStringLiteral("Cannot decode %1 text: incomplete byte sequence at byte %2")
                                .arg(name).arg(result.failedAt),
                            result.failedAt);
    case Failure::Inexact:
        // No position is given here, because iconv only counts irreversible conversions without
        // saying where they were.
        throw EncodingError(QStringLiteral("Cannot decode %1 text exactly").arg(name));
    }
    // The output holds UTF-16 code units, two bytes each, so the byte count is halved.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(result.output.constData()),
                              result.output.size() / 2);
}

QByteArray TextCodec::encode(const QString& text, TextEncoding encoding)
{
    const ConversionResult result = convert(iconvName(encoding), InternalForm, utf16Bytes(text));
    const QString name = encodingName(encoding);
    if (result.failure == Failure::None)
        return result.output;
    if (result.failure == Failure::Inexact)
        throw EncodingError(QStringLiteral("Cannot encode text as %1 exactly").arg(name));
    // failedAt counts bytes of the UTF-16 input, so halving it gives the code unit index: a
    // failedAt of 6 gives index 3.
    const qsizetype index = result.failedAt / 2;
    // A lone surrogate cannot travel in a UTF-8 message; its code point name says it all.
    const QString character = text.at(index).isSurrogate() && !isSurrogatePairAt(text, index)
                                  ? QStringLiteral("?")
                                  : text.mid(index, isSurrogatePairAt(text, index) ? 2 : 1);
    throw EncodingError(QStringLiteral("Cannot encode text as %1: character '%2' (%3) at position %4")
                            .arg(name, character, codePointNameAt(text, index))
                            .arg(index));
}

bool TextCodec::isValidUtf8(const QByteArray& bytes)
{
    // An empty array converts with no failure and so counts as valid; any invalid, truncated or
    // inexact sequence makes the result false.
    return convert(InternalForm, "UTF-8", bytes).failure == Failure::None;
}

} // namespace kv
