/*
 * Checks TextCodec, which converts between bytes and QString in UTF-8, GBK and Big5 without any
 * substitution. Decoding either returns exact text or throws EncodingError with the byte offset
 * where the bad sequence starts. Encoding throws naming the first character that has no form in
 * the target encoding, with its code point and position. It also maps code pages onto these
 * encodings and tests bytes for UTF-8 validity.
 */
#include "platform/system/TextCodec.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

using kv::TextCodec;
using kv::TextEncoding;

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
    QString expectedText;       // when expectedError is empty
    QString expectedError;
};

class TextCodecDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TextCodecDecode, DecodesExactlyOrFailsWithPosition)
{
    const DecodeCase& row = GetParam();
    // An empty expectedError selects the success branch, so every error row must give a non-empty
    // message.
    if (row.expectedError.isEmpty()) {
        EXPECT_EQ(TextCodec::decode(row.bytes, row.encoding), row.expectedText);
        return;
    }
    try {
        TextCodec::decode(row.bytes, row.encoding);
        FAIL() << "decoding should have failed";
    } catch (const kv::EncodingError& error) {
        EXPECT_EQ(error.message(), row.expectedError);
    }
}

// Offsets are zero-based and mark where the bad sequence starts. In GbkInvalidSecondByte, 'ab'
// takes bytes 0 and 1, so the lead byte is at 2. GbkCutOffAtEnd has a lead byte at 2 with nothing
// after it, reported as incomplete rather than invalid. Utf8Overlong is rejected at its lead byte,
// 1. A second byte equal to '\\' is taken as part of the character.
INSTANTIATE_TEST_SUITE_P(
    Table, TextCodecDecode,
    ::testing::Values(
        DecodeCase{"GbkChinese", QByteArray("\xD6\xD0\xCE\xC4"), TextEncoding::Gbk, u"中文"_qs, {}},
        DecodeCase{"GbkEuroOfCodePage936", QByteArray("\xC5\xB7\xD4\xAA\x80"), TextEncoding::Gbk, u"欧元€"_qs, {}},
        DecodeCase{"GbkSecondByteBackslash", QByteArray("\x81\x5C"), TextEncoding::Gbk, u"乗"_qs, {}},
        DecodeCase{"Big5SecondByteBackslash", QByteArray("\xB3\x5C\xA5\x5C\xBB\x5C"), TextEncoding::Big5,
                   u"許功蓋"_qs, {}},
        DecodeCase{"Utf8", QByteArray("\xE4\xB8\xAD" "a"), TextEncoding::Utf8, u"中a"_qs, {}},
        DecodeCase{"Empty", QByteArray(), TextEncoding::Gbk, QString(), {}},
        DecodeCase{"GbkInvalidSecondByte", QByteArray("ab\x81\x20"), TextEncoding::Gbk, {},
                   u"Cannot decode GBK text: invalid byte sequence at byte 2"_qs},
        DecodeCase{"GbkCutOffAtEnd", QByteArray("\xD6\xD0\xCE"), TextEncoding::Gbk, {},
                   u"Cannot decode GBK text: incomplete byte sequence at byte 2"_qs},
        DecodeCase{"Big5Invalid", QByteArray("x\xFF\xFF"), TextEncoding::Big5, {},
                   u"Cannot decode Big5 text: invalid byte sequence at byte 1"_qs},
        DecodeCase{"Utf8Invalid", QByteArray("\xD6\xD0"), TextEncoding::Utf8, {},
                   u"Cannot decode UTF-8 text: invalid byte sequence at byte 0"_qs},
        DecodeCase{"Utf8Overlong", QByteArray("a\xC0\xAF"), TextEncoding::Utf8, {},
                   u"Cannot decode UTF-8 text: invalid byte sequence at byte 1"_qs}),
    kvtest::RowName());

struct EncodeCase {
    const char* name;
    QString text;
    TextEncoding encoding;
    QByteArray expectedBytes;
    QString expectedError;
};

class TextCodecEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(TextCodecEncode, EncodesExactlyOrNamesTheCharacter)
{
    const EncodeCase& row = GetParam();
    if (row.expectedError.isEmpty()) {
        EXPECT_EQ(TextCodec::encode(row.text, row.encoding), row.expectedBytes);
        return;
    }
    try {
        TextCodec::encode(row.text, row.encoding);
        FAIL() << "encoding should have failed";
    } catch (const kv::EncodingError& error) {
        EXPECT_EQ(error.message(), row.expectedError);
    }
}

// Positions count characters of the text from zero: '简' sits at 2 after '中文', and the emoji at 2
// after 'ab'. The emoji is reported by its full code point. A lone surrogate cannot be printed and
// shows as '?'.
INSTANTIATE_TEST_SUITE_P(
    Table, TextCodecEncode,
    ::testing::Values(
        EncodeCase{"Gbk", u"服务器"_qs, TextEncoding::Gbk, QByteArray("\xB7\xFE\xCE\xF1\xC6\xF7"), {}},
        EncodeCase{"Big5", u"伺服器"_qs, TextEncoding::Big5, QByteArray("\xA6\xF8\xAA\x41\xBE\xB9"), {}},
        EncodeCase{"Utf8", u"中"_qs, TextEncoding::Utf8, QByteArray("\xE4\xB8\xAD"), {}},
        EncodeCase{"SimplifiedHasNoBig5Form", u"中文简体"_qs, TextEncoding::Big5, {},
                   u"Cannot encode text as Big5: character '简' (U+7B80) at position 2"_qs},
        EncodeCase{"EmojiHasNoGbkForm", u"ab😀"_qs, TextEncoding::Gbk, {},
                   u"Cannot encode text as GBK: character '😀' (U+1F600) at position 2"_qs},
        EncodeCase{"LoneSurrogate", QString(QChar(0xD800)), TextEncoding::Utf8, {},
                   u"Cannot encode text as UTF-8: character '?' (U+D800) at position 0"_qs}),
    kvtest::RowName());

TEST(TextCodec, MapsOnlyTheChineseCodePagesToLegacyEncodings)
{
    // Only 936 and 950 have an encoding. Every other code page gives nullopt.
    EXPECT_EQ(TextCodec::encodingForCodePage(936), TextEncoding::Gbk);
    EXPECT_EQ(TextCodec::encodingForCodePage(950), TextEncoding::Big5);
    EXPECT_EQ(TextCodec::encodingForCodePage(437), std::nullopt);
    EXPECT_EQ(TextCodec::encodingForCodePage(1252), std::nullopt);
}

TEST(TextCodec, RecognisesUtf8)
{
    EXPECT_TRUE(TextCodec::isValidUtf8("plain ascii"));
    EXPECT_TRUE(TextCodec::isValidUtf8(QByteArray("\xE4\xB8\xAD")));
    EXPECT_FALSE(TextCodec::isValidUtf8(QByteArray("\xD6\xD0\xCE\xC4")));
    // A multibyte sequence cut short at the end is invalid, so only complete characters pass.
    EXPECT_FALSE(TextCodec::isValidUtf8(QByteArray("\xE4\xB8")));
}

} // namespace
