/*
 * Checks IniFile against tables of cases. Each case writes raw bytes into a fresh temporary
 * folder, opens them as an IniFile, and compares one lookup with the expected result. The read
 * rows pin down how the file is decoded, that section and key names match ignoring case, how
 * values are trimmed and unquoted, and that the first of two duplicates wins. The integer rows
 * cover number parsing with a fallback value. The remaining tests cover missing files, listing in
 * file order, decoding failures and rereading. The writing tests show edits staying in memory
 * until save() rewrites the file in its detected encoding and line-break style.
 */
#include "platform/system/IniFile.h"

#include "support/TempDir.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using kv::IniFile;

// A default that no value in the files uses. A row expecting it proves the lookup found nothing,
// while an expected empty string proves the key was there with an empty value.
const QString Default = QStringLiteral("<default>");

struct ReadCase {
    const char* name;
    QByteArray bytes;
    // This is the legacy code page used for bytes that are not UTF-8: 936 picks GBK and 950 picks
    // Big5. The UTF-8 rows pass 936 and still decode as UTF-8.
    int legacyCodePage;
    QString section;
    QString key;
    QString expected;
};

class IniFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniFileRead, ReadsAsWindowsProfilesRead)
{
    const ReadCase& row = GetParam();
    kvtest::TempDir folder;
    // The constructor reads and decodes the whole file at once, so the lookup below works on the
    // copy parsed here. A new folder for each row keeps rows from sharing files.
    const IniFile file(folder.writeFile("test.ini", row.bytes), row.legacyCodePage);
    EXPECT_EQ(file.readString(row.section, row.key, Default), row.expected);
}

// BOM rows show the mark is stripped before parsing, so the first header still matches. The GBK
// and Big5 rows whose second byte is ']' or a backslash show characters are decoded before
// brackets and backslashes are looked for. TrimmedThenUnquoted shows the value is trimmed first,
// then one pair of matching quotes is removed and the spaces inside are kept. ';' starts a comment
// only at the start of a line, and '#' is ordinary text.
INSTANTIATE_TEST_SUITE_P(
    Table, IniFileRead,
    ::testing::Values(
        ReadCase{"Utf8", "[CodePage]\nUICodePage=950\n", 936, "CodePage", "UICodePage", "950"},
        ReadCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF[A]\nName=\xE4\xB8\xAD\xE6\x96\x87\n", 936, "A", "Name",
                 u"中文"_qs},
        ReadCase{"ByteOrderMarkDoesNotHideFirstSection", "\xEF\xBB\xBF[A]\nk=v\n", 936, "a", "k", "v"},
        ReadCase{"GbkWithCrLf", "[Client Components]\r\nLangType=\xD6\xD0\xCE\xC4\r\n", 936, "Client Components",
                 "LangType", u"中文"_qs},
        ReadCase{"Big5WhenTold950", "[A]\nName=\xB3\x5C\xA5\x5C\xBB\x5C\n", 950, "A", "Name", u"許功蓋"_qs},
        ReadCase{"GbkSectionWithBracketAsSecondByte", "[\x81\x5D]\nk=v\n", 936, u"乚"_qs, "k", "v"},
        ReadCase{"GbkValueWithBackslashAsSecondByte", "[A]\nPath=\x81\x5C\\\n", 936, "A", "Path", u"乗\\"_qs},
        ReadCase{"SectionAndKeyIgnoreCase", "[Server Information]\nComputerName=a\n", 936, "server INFORMATION",
                 "computername", "a"},
        ReadCase{"MissingSection", "[A]\nk=v\n", 936, "B", "k", Default},
        ReadCase{"MissingKey", "[A]\nk=v\n", 936, "A", "j", Default},
        ReadCase{"PresentButEmptyIsNotDefault", "[A]\nk=\n", 936, "A", "k", ""},
        ReadCase{"TrimmedThenUnquoted", "[A]\n  k  =  \"  x \"  \n", 936, "A", "k", "  x "},
        ReadCase{"MismatchedQuotesStay", "[A]\nk=\"x'\n", 936, "A", "k", "\"x'"},
        ReadCase{"SemicolonInsideValueIsText", "[A]\nk=a ;b\n", 936, "A", "k", "a ;b"},
        ReadCase{"CommentLine", "[A]\n;k=v\n", 936, "A", "k", Default},
        ReadCase{"HashIsNotAComment", "[A]\n#k=v\n", 936, "A", "#k", "v"},
        ReadCase{"ValueMayContainEquals", "[A]\nk=a=b\n", 936, "A", "k", "a=b"},
        ReadCase{"FirstKeyWins", "[A]\nk=1\nK=2\n", 936, "A", "k", "1"},
        ReadCase{"FirstSectionWins", "[A]\nk=1\n[a]\nk=2\n", 936, "A", "k", "1"},
        ReadCase{"LaterSectionOfSameNameIsNotRead", "[A]\nk=1\n[a]\nj=2\n", 936, "A", "j", Default},
        ReadCase{"HeaderTrimmed", "  [ A ]  \nk=v\n", 936, "A", "k", "v"},
        ReadCase{"KeysBeforeFirstSectionAreNotRead", "k=v\n[A]\n", 936, "", "k", Default},
        ReadCase{"LineWithoutEqualsIgnored", "[A]\nk\nj=v\n", 936, "A", "k", Default},
        ReadCase{"NoLineBreakAtEnd", "[A]\nk=v", 936, "A", "k", "v"},
        ReadCase{"BackslashesInSectionName", "[HKEY_LOCAL_MACHINE\\Software\\KVT]\nk=v\n", 936,
                 "hkey_local_machine\\software\\kvt", "k", "v"}),
    kvtest::RowName());

struct IntegerCase {
    const char* name;
    // Text placed after 'k=' in the generated file.
    const char* value;
    int expected;
};

class IniFileInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniFileInteger, ReadsNumbersOrGivesTheDefault)
{
    const IntegerCase& row = GetParam();
    kvtest::TempDir folder;
    // No code page is passed here, but every value in this table is ASCII, so its bytes read the
    // same whatever the default decoding is.
    const IniFile file(folder.writeFile("test.ini", QByteArray("[S]\nk=") + row.value + "\n"));
    // -7 is the fallback. Rows expecting it show that trailing text, empty or sign-only values,
    // and 99999999999 (above the int maximum of 2147483647) are rejected whole rather than partly
    // parsed.
    EXPECT_EQ(file.readInteger("S", "k", -7), row.expected);
}

// Hex is accepted with either a 0x or a $ prefix, so 0x1F gives 31 and $10 gives 16. Surrounding
// spaces are trimmed before parsing.
INSTANTIATE_TEST_SUITE_P(Table, IniFileInteger,
                         ::testing::Values(IntegerCase{"Decimal", "211", 211}, IntegerCase{"Spaces", "  42 ", 42},
                                           IntegerCase{"Negative", "-5", -5}, IntegerCase{"HexC", "0x1F", 31},
                                           IntegerCase{"HexDollar", "$10", 16},
                                           IntegerCase{"TrailingText", "12abc", -7},
                                           IntegerCase{"Empty", "", -7}, IntegerCase{"SignOnly", "-", -7},
                                           IntegerCase{"TooLarge", "99999999999", -7}),
                         kvtest::RowName());

TEST(IniFile, MissingFileReadsAsEmpty)
{
    kvtest::TempDir folder;
    // A missing path is not an error. Construction succeeds, fileExisted() is false, and every
    // query answers as it would for an empty file.
    const IniFile file(folder.filePath("absent.ini"));
    EXPECT_FALSE(file.fileExisted());
    EXPECT_EQ(file.readString("A", "k", "d"), "d");
    EXPECT_EQ(file.readInteger("A", "k", 211), 211);
    EXPECT_FALSE(file.sectionExists("A"));
    EXPECT_TRUE(file.readSection("A").isEmpty());
    EXPECT_TRUE(file.sections().isEmpty());
}

TEST(IniFile, ListsSectionsKeysAndPairsInFileOrder)
{
    kvtest::TempDir folder;
    // The text holds a comment line, a key repeated in another case, an empty section, and a later
    // header that matches the first one ignoring case.
    const IniFile file(folder.writeFile("t.ini", "[WorkDLLPath]\nB=x\n;c=1\nA= y \nb=dup\n[Other]\n[workdllpath]\nZ=1\n"));
    EXPECT_TRUE(file.sectionExists("WORKDLLPATH"));
    EXPECT_TRUE(file.sectionExists("other"));
    EXPECT_FALSE(file.sectionExists("None"));
    // A name is listed once, with the spelling of its first header, even though [workdllpath]
    // appears again later.
    EXPECT_EQ(file.sections(), QStringList({"WorkDLLPath", "Other"}));
    // Keys come in file order. The comment line is skipped and 'b' is dropped as a duplicate of
    // 'B'. Z, under the repeated header, is not listed, matching the read rule that only the first
    // section of a name counts.
    EXPECT_EQ(file.readSection("workdllpath"), QStringList({"B", "A"}));
    // The pairs are rebuilt from trimmed keys and values, so ' y ' comes back as 'y'.
    EXPECT_EQ(file.readSectionValues("WorkDLLPath"), QStringList({"B=x", "A=y"}));
    EXPECT_TRUE(file.readSection("Other").isEmpty());
}

TEST(IniFile, UndecodableFileFailsNamingTheFile)
{
    kvtest::TempDir folder;
    // These bytes are not UTF-8, so the legacy decoding applies and rejects them. '[A]\nk=' is six
    // bytes, so the bad pair starts at offset 6, the number in the message.
    const QString path = folder.writeFile("bad.ini", "[A]\nk=\x81\x20\n");
    try {
        // The constructor itself throws, so decoding fails before any lookup can be made.
        IniFile file(path);
        FAIL() << "reading should have failed";
    } catch (const kv::EncodingError& error) {
        // The message is prefixed with the file path and a colon, ahead of the codec's own
        // message.
        EXPECT_EQ(error.message(), path + ": Cannot decode GBK text: invalid byte sequence at byte 6");
    }
}

// A file read again shows every edit made in between, one that keeps the size
// too (which file times could miss), and never the unsaved change of another
// object that read the same bytes.
TEST(IniFile, ReadAgainShowsTheFileAsItIsNow)
{
    kvtest::TempDir folder;
    const QString path = folder.writeFile("profile.ini", "[CodePage]\nUICodePage=936\n");
    // The lambda reads the one value every step below compares.
    const auto codePage = [](const IniFile& file) { return file.readString("CodePage", "UICodePage", Default); };
    const IniFile first(path);
    folder.writeFile("profile.ini", "[CodePage]\nUICodePage=950\n");
    IniFile second(path);
    const IniFile third(path);
    // This edit lives only in second's memory. third, and an IniFile made afresh, still read 950
    // from disk, and first still shows the 936 it read before the rewrite.
    second.writeString("CodePage", "UICodePage", "437");
    EXPECT_EQ(codePage(first), "936");
    EXPECT_EQ(codePage(second), "437");
    EXPECT_EQ(codePage(third), "950");
    EXPECT_EQ(codePage(IniFile(path)), "950");
    // After save, a fresh reader sees 437, but third keeps the copy it parsed when it was
    // constructed.
    ASSERT_TRUE(second.save());
    EXPECT_EQ(codePage(IniFile(path)), "437");
    EXPECT_EQ(codePage(third), "950");
}

TEST(IniFile, AcceptsPathsInTheSystemNotation)
{
    kvtest::TempDir folder;
    folder.writeFile("Client/KeelsonC.ini", "[A]\nk=v\n");
    // Backslash separators are accepted, and filePath() reports the path in slash form.
    const IniFile file(folder.path() + "\\Client\\KeelsonC.ini");
    EXPECT_EQ(file.filePath(), folder.filePath("Client/KeelsonC.ini"));
    EXPECT_EQ(file.readString("A", "k"), "v");
}

TEST(IniFileWrite, NewFileIsWrittenInUtf8)
{
    kvtest::TempDir folder;
    // The file does not exist yet, so there is no encoding or line-break style to keep. The
    // expected bytes show UTF-8 with no BOM and '\n' breaks.
    IniFile file(folder.filePath("UserDef.ini"));
    file.writeString("VoucherFormatDef", "VENQ31_R$EQUAL$1", u"格式一"_qs);
    file.writeInteger("VoucherFormatDef", "Count", 2);
    ASSERT_TRUE(file.save()) << file.errorString().toStdString();
    // The section is created on first write. Keys keep the case given and follow call order, and
    // '$' in a key is plain text.
    EXPECT_EQ(folder.readFile("UserDef.ini"),
              QByteArray("[VoucherFormatDef]\nVENQ31_R$EQUAL$1=\xE6\xA0\xBC\xE5\xBC\x8F\xE4\xB8\x80\nCount=2\n"));
    // Reading the saved file in another case shows the written names still match ignoring case.
    EXPECT_EQ(IniFile(folder.filePath("UserDef.ini")).readString("voucherformatdef", "venq31_r$equal$1"),
              u"格式一"_qs);
}

TEST(IniFileWrite, EditKeepsEncodingLineBreaksAndUntouchedLines)
{
    kvtest::TempDir folder;
    // A GBK comment line comes before the first section, every break is CRLF, and a blank line
    // separates [A] from [B].
    folder.writeFile("u.ini", "; \xD6\xD0\xCE\xC4 note\r\n[A]\r\nOld=1\r\nKeep=\xD6\xD0\r\n\r\n[B]\r\nGone=1\r\n[C]\r\nx=1\r\n");
    IniFile file(folder.filePath("u.ini"));
    // Detection works from the bytes, which are not valid UTF-8 here.
    ASSERT_EQ(file.encoding(), kv::TextEncoding::Gbk);
    // The match ignores case, so this replaces the existing Old line in place and keeps its
    // spelling.
    file.writeString("a", "old", u"服务器"_qs);
    // A new key goes after the last key of [A], before the blank line that ends the section.
    file.writeString("A", "New", "2");
    // Erasing [B] removes its header and all its keys. Deleting x below leaves [C] as a header
    // with no keys.
    file.eraseSection("b");
    file.deleteKey("C", "X");
    ASSERT_TRUE(file.save());
    // Untouched lines, the GBK comment included, come back byte for byte. The new value is encoded
    // in GBK with CRLF breaks.
    EXPECT_EQ(folder.readFile("u.ini"),
              QByteArray("; \xD6\xD0\xCE\xC4 note\r\n[A]\r\nOld=\xB7\xFE\xCE\xF1\xC6\xF7\r\nKeep=\xD6\xD0\r\nNew=2\r\n\r\n"
                         "[C]\r\n"));
}

TEST(IniFileWrite, WrittenValuesReadBackAsTheFileWouldGiveThem)
{
    kvtest::TempDir folder;
    IniFile file(folder.filePath("r.ini"));
    // Reading back applies the same rules as a file read. ' "q " ' is trimmed to '"q "', then
    // unquoted to 'q '.
    file.writeString("A", "quoted", " \"q \" ");
    file.writeString("A", "quoted2", "x");
    // The second write replaces the first, and single quotes are removed just as double quotes
    // are.
    file.writeString("A", "quoted2", "'y'");
    EXPECT_EQ(file.readString("a", "QUOTED"), "q ");
    EXPECT_EQ(file.readString("A", "quoted2"), "y");
    ASSERT_TRUE(file.save());
    // The saved file gives the same values as the in-memory reads, so both paths apply the same
    // rules.
    const IniFile reread(folder.filePath("r.ini"));
    EXPECT_EQ(reread.readString("A", "quoted"), "q ");
    EXPECT_EQ(reread.readString("A", "quoted2"), "y");
}

TEST(IniFileWrite, KeepsByteOrderMark)
{
    kvtest::TempDir folder;
    folder.writeFile("b.ini", "\xEF\xBB\xBF[A]\nk=1\n");
    IniFile file(folder.filePath("b.ini"));
    file.writeString("A", "k", "2");
    ASSERT_TRUE(file.save());
    // The BOM read from the file is written back ahead of the first line.
    EXPECT_EQ(folder.readFile("b.ini"), QByteArray("\xEF\xBB\xBF[A]\nk=2\n"));
}

TEST(IniFileWrite, TextWithoutGbkFormFailsAndLeavesTheFileAlone)
{
    kvtest::TempDir folder;
    const QByteArray original("[A]\nk=\xD6\xD0\n");
    folder.writeFile("g.ini", original);
    IniFile file(folder.filePath("g.ini"));
    // The file was detected as GBK, so save() must encode into GBK, and this emoji has no GBK
    // form.
    file.writeString("A", "k", u"😀"_qs);
    try {
        // save() throws EncodingError here instead of returning false. Position 6 counts the
        // characters of '[A]\nk=' before the emoji.
        file.save();
        FAIL() << "saving should have failed";
    } catch (const kv::EncodingError& error) {
        EXPECT_EQ(error.message(), u"Cannot encode text as GBK: character '😀' (U+1F600) at position 6"_qs);
    }
    // Encoding fails before anything is written, so the original bytes stay on disk.
    EXPECT_EQ(folder.readFile("g.ini"), original);
}

TEST(IniFileWrite, UnwritableFolderReportsFalse)
{
    kvtest::TempDir folder;
    IniFile file(folder.filePath("missing/x.ini"));
    file.writeString("A", "k", "v");
    // The parent folder does not exist. save() returns false and fills errorString() instead of
    // throwing.
    EXPECT_FALSE(file.save());
    EXPECT_FALSE(file.errorString().isEmpty());
}

struct InvalidWriteCase {
    const char* name;
    QString section;
    QString key;
    QString value;
    const char* expectedMessage;
};

class IniFileInvalidWrite : public ::testing::TestWithParam<InvalidWriteCase> {};

TEST_P(IniFileInvalidWrite, RefusesWhatWouldBreakTheLineStructure)
{
    const InvalidWriteCase& row = GetParam();
    kvtest::TempDir folder;
    IniFile file(folder.filePath("x.ini"));
    try {
        // writeString checks the names and the value before storing anything, and throws
        // std::invalid_argument.
        file.writeString(row.section, row.key, row.value);
        FAIL() << "writing should have been refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), row.expectedMessage);
    }
}

// Each refused input would change how lines parse. A blank section (' ' is blank after trimming)
// or one with ']' is refused. So is a key that is empty, contains '=', starts with ';' or has a
// line break. Any value with a line break is refused too. The message quotes the name as given.
INSTANTIATE_TEST_SUITE_P(
    Table, IniFileInvalidWrite,
    ::testing::Values(InvalidWriteCase{"EmptySection", " ", "k", "v", "Invalid INI section name: ' '"},
                      InvalidWriteCase{"BracketInSection", "a]b", "k", "v", "Invalid INI section name: 'a]b'"},
                      InvalidWriteCase{"EqualsInKey", "A", "a=b", "v", "Invalid INI key name: 'a=b'"},
                      InvalidWriteCase{"CommentKey", "A", ";k", "v", "Invalid INI key name: ';k'"},
                      InvalidWriteCase{"EmptyKey", "A", "", "v", "Invalid INI key name: ''"},
                      InvalidWriteCase{"LineBreakInKey", "A", "k\nj", "v", "Invalid INI key name: 'k\nj'"},
                      InvalidWriteCase{"LineBreakInValue", "A", "k", "v\n[B]", "INI values cannot contain line breaks"}),
    kvtest::RowName());

} // namespace
