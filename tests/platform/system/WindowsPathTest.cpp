/*
 * Checks WindowsPath, which rewrites Windows-notation paths as POSIX paths and answers questions
 * about them. Backslashes become slashes, doubled separators collapse, and trailing separators
 * stay. A drive letter is dropped, and a UNC share becomes a rooted path. Any case of C:\Temp or
 * C:\Windows\Temp maps to the system temporary folder, and relative paths stay relative.
 */
#include "platform/system/WindowsPath.h"
#include "support/RowNames.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using kv::WindowsPath;

struct PosixCase {
    const char* name;
    QString path;
    QString expected;   // "<temp>" stands for the temporary folder
};

class WindowsPathToPosix : public ::testing::TestWithParam<PosixCase> {};

TEST_P(WindowsPathToPosix, MapsTheSystemNotationOntoPosix)
{
    const PosixCase& row = GetParam();
    QString expected = row.expected;
    // The temporary folder differs between machines, so the placeholder is filled in from
    // QDir::tempPath() before comparing.
    expected.replace("<temp>", QDir::tempPath());
    EXPECT_EQ(WindowsPath::toPosix(row.path), expected);
}

// TemplatesIsNotTemp shows the temp match is on a whole folder name, not a prefix.
// TempFolderAnyCase shows a bare temp folder gains a trailing '/'.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsPathToPosix,
    ::testing::Values(
        PosixCase{"PosixUnchanged", "/opt/kvt/client/", "/opt/kvt/client/"},
        PosixCase{"MixedNotation", "/opt/kvt/client\\Profile\\wang\\KeelsonC.ini",
                  "/opt/kvt/client/Profile/wang/KeelsonC.ini"},
        PosixCase{"DoubledSeparatorCollapsed", "/opt/kvt/client/\\Log", "/opt/kvt/client/Log"},
        PosixCase{"TrailingSeparatorKept", "/opt/kvt\\", "/opt/kvt/"},
        PosixCase{"DriveDropped", "D:\\KVT\\Client\\", "/KVT/Client/"},
        PosixCase{"ShareBecomesRooted", "\\\\server\\share\\C_PKG\\", "/server/share/C_PKG/"},
        PosixCase{"TempFolder", "C:\\Temp\\Log", "<temp>/Log"},
        PosixCase{"TempFolderAnyCase", "c:\\TEMP", "<temp>/"},
        PosixCase{"WindowsTempFolder", "C:\\Windows\\Temp\\x.log", "<temp>/x.log"},
        PosixCase{"TemplatesIsNotTemp", "C:\\Templates\\a", "/Templates/a"},
        PosixCase{"ChineseNames", u"/opt/客户端\\语言\\"_qs, u"/opt/客户端/语言/"_qs},
        PosixCase{"RelativeStaysRelative", "MultiLanguage\\CHS\\", "MultiLanguage/CHS/"},
        PosixCase{"Empty", "", ""}),
    kvtest::RowName());

TEST(WindowsPath, TellsAbsoluteFromInstallationRelative)
{
    EXPECT_TRUE(WindowsPath::isAbsolute("C:\\PKG\\"));
    EXPECT_TRUE(WindowsPath::isAbsolute("\\\\server\\PKG\\"));
    EXPECT_TRUE(WindowsPath::isAbsolute("/opt/pkg/"));
    // A single leading backslash counts as relative to the installation. Drive, UNC and POSIX
    // roots are absolute, and an empty path is not.
    EXPECT_FALSE(WindowsPath::isAbsolute("\\C_PKG\\"));
    EXPECT_FALSE(WindowsPath::isAbsolute("C_PKG\\"));
    EXPECT_FALSE(WindowsPath::isAbsolute(""));
}

TEST(WindowsPath, AddsTheSeparatorOnlyWhenMissing)
{
    // The separator added is a backslash. A separator of either kind already at the end counts,
    // and an empty path becomes a lone backslash.
    EXPECT_EQ(WindowsPath::withTrailingSeparator("/opt/kvt"), "/opt/kvt\\");
    EXPECT_EQ(WindowsPath::withTrailingSeparator("/opt/kvt/"), "/opt/kvt/");
    EXPECT_EQ(WindowsPath::withTrailingSeparator("C:\\KVT\\"), "C:\\KVT\\");
    EXPECT_EQ(WindowsPath::withTrailingSeparator(""), "\\");
}

} // namespace
