// This machine's default print formats in "UserDef.ini": keys of program and
// report, reports with "=", "<New>" for none, and a file that cannot be written.
#include "environment/TUserDefIni.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(TUserDefIniTest, DefaultsAreKeptPerProgramAndReport)
{
    kvtest::TempDir folder;
    TUserDefIni defaults(folder.path());
    EXPECT_EQ(defaults.FilePath(), folder.path() + "\\UserDef.ini");
    EXPECT_EQ(defaults.GetDefault("PURR05", "MA001"), "<New>");

    ASSERT_TRUE(defaults.SetDefault("PURR05", "MA001", "PURR05-含联系人"));
    ASSERT_TRUE(defaults.SetDefault("PURR05", "A=B", "PURR05-标准格式"));
    EXPECT_EQ(defaults.Lines(),
              (QStringList{"PURR05_MA001=PURR05-含联系人", "PURR05_A$EQUAL$B=PURR05-标准格式"}));
    EXPECT_EQ(TUserDefIni(folder.path() + "\\").GetDefault("PURR05", "A=B"), "PURR05-标准格式");
    EXPECT_EQ(defaults.GetDefault("PURR05", "A"), "<New>");

    ASSERT_TRUE(defaults.SetDefault("PURR05", "MA001", "<new>"));
    EXPECT_EQ(defaults.GetDefault("PURR05", "MA001"), "<New>");
    ASSERT_TRUE(defaults.ClearDefault("PURR05", "A=B"));
    EXPECT_EQ(defaults.Lines(), QStringList());
}

TEST(TUserDefIniTest, DefaultThatCannotBeWrittenAnswersFalse)
{
    kvtest::TempDir folder;
    const QString blocked = folder.writeFile("blocked", "not a folder");
    TUserDefIni defaults(blocked);
    EXPECT_FALSE(defaults.SetDefault("PURR05", "MA001", "PURR05-标准格式"));
    EXPECT_EQ(defaults.GetDefault("PURR05", "MA001"), "<New>");
    // A name that would break the line is refused, not half written.
    TUserDefIni writable(folder.path());
    EXPECT_FALSE(writable.SetDefault("PURR05", "MA001", "two\nlines"));
    EXPECT_EQ(writable.Lines(), QStringList());
}

} // namespace
