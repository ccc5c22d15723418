/*
 * Checks SystemInfo. It maps locale names onto code pages, and picks the system code page from an
 * explicit setting, then KVT_CODEPAGE, then the locale variables. It also finds the library or
 * program file that holds an address. The last tests query the user name and temporary folder, and
 * opening a file with its default application.
 */
#include "platform/system/SystemInfo.h"

#include "support/ScopedEnvironmentVariable.h"
#include "platform/system/TextCodec.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using kv::SystemInfo;

struct LocaleCase {
    const char* locale;
    int expected;
};

class SystemInfoLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemInfoLocale, MapsLocalesOntoCodePages)
{
    EXPECT_EQ(SystemInfo::codePageForLocale(GetParam().locale), GetParam().expected);
}

// Chinese mainland and Singapore locales, and GBK, GB18030 or GB2312 charsets, give 936. Taiwan,
// Hong Kong and Macau locales and Big5 charsets give 950, even with an @ modifier. Anything else,
// including C and the empty string, gives 437.
INSTANTIATE_TEST_SUITE_P(Table, SystemInfoLocale,
                         ::testing::Values(LocaleCase{"zh_CN.UTF-8", 936}, LocaleCase{"zh_CN", 936},
                                           LocaleCase{"zh_SG.utf8", 936}, LocaleCase{"zh_CN.GBK", 936},
                                           LocaleCase{"en_US.GB18030", 936}, LocaleCase{"zh_CN.gb2312", 936},
                                           LocaleCase{"zh_TW.UTF-8", 950}, LocaleCase{"zh_HK.Big5-HKSCS", 950},
                                           LocaleCase{"zh_MO", 950}, LocaleCase{"en_US.BIG5", 950},
                                           LocaleCase{"zh_TW.UTF-8@stroke", 950}, LocaleCase{"en_US.UTF-8", 437},
                                           LocaleCase{"de_DE.ISO-8859-1", 437}, LocaleCase{"C", 437},
                                           LocaleCase{"", 437}));

TEST(SystemInfo, CodePageComesFromSetterThenEnvironmentThenLocale)
{
    // LC_ALL is cleared so that LC_CTYPE is the one that decides over LANG, giving 950 from zh_TW.
    kvtest::ScopedEnvironmentVariable all("LC_ALL", std::nullopt);
    kvtest::ScopedEnvironmentVariable ctype("LC_CTYPE", "zh_TW.UTF-8");
    kvtest::ScopedEnvironmentVariable lang("LANG", "zh_CN.UTF-8");
    kvtest::ScopedEnvironmentVariable override("KVT_CODEPAGE", std::nullopt);
    EXPECT_EQ(SystemInfo::systemCodePage(), 950);
    {
        // A set LC_ALL outranks LC_CTYPE, and en_US gives 437.
        kvtest::ScopedEnvironmentVariable allSet("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(SystemInfo::systemCodePage(), 437);
    }
    // KVT_CODEPAGE outranks every locale variable, and may name 1252, which no locale maps to.
    kvtest::ScopedEnvironmentVariable environmentOverride("KVT_CODEPAGE", "1252");
    EXPECT_EQ(SystemInfo::systemCodePage(), 1252);
    // The setter outranks the environment. Clearing it with nullopt falls back to KVT_CODEPAGE.
    SystemInfo::setSystemCodePage(936);
    EXPECT_EQ(SystemInfo::systemCodePage(), 936);
    SystemInfo::setSystemCodePage(std::nullopt);
    EXPECT_EQ(SystemInfo::systemCodePage(), 1252);
}

TEST(SystemInfo, FindsTheLibraryThatHoldsAnAddress)
{
    // The address of a function in the system library resolves to that shared library's absolute
    // path.
    const QString library = SystemInfo::libraryPath(reinterpret_cast<const void*>(&kv::TextCodec::isValidUtf8));
    EXPECT_TRUE(library.endsWith("/libkvsystem.so")) << library.toStdString();
    EXPECT_TRUE(QFileInfo(library).isAbsolute());

    // A static object defined here lives in the test program itself, so its address resolves to
    // the program file.
    static const int inThisProgram = 0;
    EXPECT_EQ(SystemInfo::libraryPath(&inThisProgram), SystemInfo::programFilePath());
    EXPECT_TRUE(SystemInfo::programFilePath().endsWith("/test_platform_system"));
    // A null address gives an empty string.
    EXPECT_EQ(SystemInfo::libraryPath(nullptr), QString());
}

TEST(SystemInfo, KnowsUserAndTemporaryFolder)
{
    EXPECT_FALSE(SystemInfo::userName().isEmpty());
    EXPECT_TRUE(QFileInfo(SystemInfo::tempFolder()).isDir());
    EXPECT_FALSE(SystemInfo::tempFolder().endsWith('/'));
}

TEST(SystemInfo, OpeningAMissingFileFails)
{
    kvtest::TempDir folder;
    // A path that does not exist gives false rather than throwing.
    EXPECT_FALSE(SystemInfo::openWithDefaultApplication(folder.filePath("absent.xlsx")));
}

} // namespace
