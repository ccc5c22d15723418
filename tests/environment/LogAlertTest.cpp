/*
 * Checks the alert and generator log writers against a throwaway installation built by
 * ProfileInstallation, whose Layout switches can drop the registry key, the client path or the
 * server path. The parameterized table pins how a source and a period letter become a file name.
 * The other tests pin the stamped line format, appending, the order in which the log folder is
 * chosen, and that a folder which cannot be created makes the writers return false. A fixed
 * timestamp keeps names and stamps predictable, and the current-time overload is checked against
 * the dates taken around the call.
 */
#include "environment/AlertLog.h"
#include "support/LogFiles.h"
#include "support/ProfileInstallation.h"

#include "platform/system/SystemInfo.h"
#include "platform/system/WindowsPath.h"
#include "support/RowNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using kvtest::ProfileInstallation;

// 13:04:05 with 16 ms makes every stamp end in ":016" and gives the daily, monthly and yearly name
// parts 20240105, 202401 and 2024.
const QDateTime FifthOfJanuary(QDate(2024, 1, 5), QTime(13, 4, 5, 16));

struct AlertCase {
    const char* name;
    QString source;
    QString period;
    QString expectedFileName;
};

class LogAlertFile : public ::testing::TestWithParam<AlertCase> {};

TEST_P(LogAlertFile, NamesTheFileBySourceAndPeriod)
{
    const AlertCase& row = GetParam();
    ProfileInstallation installation;
    ASSERT_TRUE(WriteAlertLog(row.source, u"保存失败"_qs, row.period, FifthOfJanuary));
    const QDir logFolder(installation.clientFolder() + "/Log");
    // Exactly one file may appear, so the writer leaves no side files in the log folder.
    EXPECT_EQ(logFolder.entryList(QDir::Files), QStringList{row.expectedFileName});
    // A line is "[yyyy/MM/dd hh:mm:ss:zzz] message" plus a newline, stored as UTF-8, so the
    // non-ASCII message must come back byte for byte.
    EXPECT_EQ(installation.folder.readFile("client/Log/" + row.expectedFileName),
              u"[2024/01/05 13:04:05:016] 保存失败\n"_qs.toUtf8());
}

// Periods "D", "M" and "Y" choose the date part of the name, and any other letter such as "W"
// falls back to daily. Spaces in the source are kept, and a source that already contains a dot
// gets no ".log" suffix.
INSTANTIATE_TEST_SUITE_P(
    Table, LogAlertFile,
    ::testing::Values(AlertCase{"Daily", "Class knlRadical-311", "D", "Alert_Class knlRadical-311_20240105.log"},
                      AlertCase{"Monthly", "Class knlRadical-311", "M", "Alert_Class knlRadical-311_202401.log"},
                      AlertCase{"Yearly", "Class knlRadical-311", "Y", "Alert_Class knlRadical-311_2024.log"},
                      AlertCase{"OtherPeriodIsDaily", "knlBase-103", "W", "Alert_knlBase-103_20240105.log"},
                      AlertCase{"SourceWithDotGetsNoExtension", "VENQ31.sort", "D", "Alert_VENQ31.sort_20240105"},
                      AlertCase{"ProgramId", "VENQ31", "D", "Alert_VENQ31_20240105.log"}),
    kvtest::RowName());

TEST(LogAlert, AppendsOneLinePerCall)
{
    ProfileInstallation installation;
    ASSERT_TRUE(WriteAlertLog("libstrs", "first", "D", FifthOfJanuary));
    // This call is one millisecond later, so its stamp reads ":017". Finding both lines in one
    // file shows the writer appends rather than truncates.
    ASSERT_TRUE(WriteAlertLog("libstrs", "second", "D", FifthOfJanuary.addMSecs(1)));
    EXPECT_EQ(installation.folder.readFile("client/Log/Alert_libstrs_20240105.log"),
              "[2024/01/05 13:04:05:016] first\n[2024/01/05 13:04:05:017] second\n");
}

TEST(LogAlert, CurrentTimeOverloadWritesTodaysFile)
{
    ProfileInstallation installation;
    const QDate before = QDate::currentDate();
    ASSERT_TRUE(WriteAlertLog("knlBase-103", "now"));
    // Dates taken before and after the call let the name match either day if the test runs across
    // midnight.
    const QDate after = QDate::currentDate();
    const QStringList names = kvtest::logFileNames(installation.clientFolder() + "/Log", "Alert_knlBase-103_");
    ASSERT_EQ(names.size(), 1) << names.join(' ').toStdString();
    EXPECT_TRUE(kvtest::isDailyFileName(names[0], "Alert_knlBase-103_", ".log", before, after)) << names[0].toStdString();
}

// The folder comes from the client path, then from the server path when the client path is absent,
// then from the program's own folder when the whole key is missing. Each result is joined with a
// backslash.
TEST(LogAlert, FolderFallsBackToServerPathThenProgramFolder)
{
    {
        ProfileInstallation installation;
        EXPECT_EQ(kv::alertLogFolder(), installation.clientFolder() + "\\Log");
    }
    {
        ProfileInstallation::Layout layout;
        layout.withClientPath = false;
        ProfileInstallation installation(layout);
        EXPECT_EQ(kv::alertLogFolder(), installation.serverFolder() + "\\Log");
    }
    ProfileInstallation::Layout layout;
    layout.withKey = false;
    ProfileInstallation installation(layout);
    EXPECT_EQ(kv::alertLogFolder(), QFileInfo(kv::SystemInfo::programFilePath()).absolutePath() + "\\Log");
}

TEST(LogAlert, ClientPathEndingInBackslashGivesOneSeparator)
{
    ProfileInstallation installation;
    // ClientPath is stored with a trailing backslash, yet the folder must still have a single
    // separator before "Log".
    installation.writeRegistry("[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\nClientPath=" +
                               installation.clientFolder().toUtf8() + "\\\n");
    EXPECT_EQ(kv::alertLogFolder(), installation.clientFolder() + "\\Log");
}

TEST(LogAlert, UnwritableFolderReturnsFalse)
{
    ProfileInstallation installation;
    // A file where the log folder should be: the folder cannot be created.
    installation.writeClientFile("Log", "not a folder");
    // Both writers report the failure by returning false.
    EXPECT_FALSE(WriteAlertLog("knlBase-103", "lost", "D", FifthOfJanuary));
    EXPECT_FALSE(WriteGeneratorLog("lost", FifthOfJanuary));
}

TEST(LogAlert, UnreadableRegistryStillLogsBesideTheProgram)
{
    ProfileInstallation installation;
    // A ClientPath value that cannot be decoded is treated like a missing one. The alert folder
    // moves beside the program, and the generator folder becomes "C:\Temp\Log", which maps to the
    // platform temporary folder.
    installation.writeRegistry("[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\nClientPath=\x81\x20\n");
    EXPECT_EQ(kv::alertLogFolder(), QFileInfo(kv::SystemInfo::programFilePath()).absolutePath() + "\\Log");
    EXPECT_EQ(kv::generatorLogFolder(), "C:\\Temp\\Log");
    EXPECT_EQ(kv::WindowsPath::toPosix(kv::generatorLogFolder()), QDir::tempPath() + "/Log");
}

TEST(LogGenerator, FolderFallsBackToTheTemporaryFolder)
{
    {
        ProfileInstallation installation;
        EXPECT_EQ(kv::generatorLogFolder(), installation.clientFolder() + "\\Log");
    }
    ProfileInstallation::Layout layout;
    layout.withKey = false;
    ProfileInstallation installation(layout);
    // Without the key the generator log goes to the system temporary folder, not beside the
    // program as the alert log does.
    EXPECT_EQ(kv::generatorLogFolder(), kv::SystemInfo::tempFolder() + "\\Log");
}

TEST(LogGenerator, WritesDatedLinesToTheGeneratorFile)
{
    ProfileInstallation installation;
    ASSERT_TRUE(WriteGeneratorLog(u"生成失败"_qs, FifthOfJanuary));
    ASSERT_TRUE(WriteGeneratorLog("again", FifthOfJanuary));
    const QString text = QString::fromUtf8(installation.folder.readFile("client/Log/Alert_OXBOWGenerator_20240105.log"));
    // Splitting on the newline leaves an empty last element, so two written lines give three
    // entries.
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    // The generator stamp follows the system locale's short date format, and its time may be
    // 24-hour or 12-hour, which is why two time forms are accepted.
    const QString stamp = QLocale::system().toString(FifthOfJanuary.date(), QLocale::ShortFormat);
    EXPECT_TRUE(lines[0].startsWith("[" + stamp + " ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(u"] 生成失败"_qs)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("13:04:05") || lines[0].contains("1:04:05")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("] again"));
    EXPECT_EQ(lines[2], "");
}

} // namespace
