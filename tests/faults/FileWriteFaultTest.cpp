// Saving a profile or a view file when the write breaks half-way: the disk runs
// full (a file-size limit makes every write beyond it fail, as a full disk does)
// or the process is killed with SIGKILL in the middle of a save. Either way the
// file on disk is the old one or the new one, whole, never a torn mixture, and a
// failed save says why.
#include "framework/rules/GridViewFile.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/system/IniFile.h"
#include "support/FileSizeLimit.h"
#include "support/ProfileContents.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

using kvtest::FileSizeLimit;

QString writeProfile(const QString& path, int version)
{
    kv::IniFile profile(path);
    kvtest::fillProfile(profile, version);
    EXPECT_TRUE(profile.save()) << profile.errorString().toStdString();
    return path;
}

TEST(DiskFull, ProfileSaveFailsWithItsReasonAndKeepsTheOldFileWhole)
{
    kvtest::TempDir folder;
    const QString path = writeProfile(folder.filePath("KeelsonC.ini"), 0);
    const QByteArray before = kvtest::readAll(path);
    ASSERT_GT(before.size(), 16 * 1024);

    kv::IniFile profile(path);
    kvtest::fillProfile(profile, 1);
    bool saved = true;
    {
        FileSizeLimit full(16 * 1024);
        saved = profile.save();
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(profile.errorString().isEmpty());
    EXPECT_EQ(kvtest::readAll(path), before);
    // Nothing of the broken attempt is left beside the profile.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KeelsonC.ini"});

    // With room again the same document saves.
    EXPECT_TRUE(profile.save()) << profile.errorString().toStdString();
    kv::IniFile reread(path);
    EXPECT_EQ(reread.readString("Section9", "Key199", ""), "版本1-9-199");
}

TEST(DiskFull, ViewFileSaveFailsWithItsReasonAndKeepsTheOldLayout)
{
    kvtest::TempDir folder;
    TClientDataSet dataSet;
    dataSet.setObjectName("cdsMain");
    for (int field = 0; field < 30; ++field)
        dataSet.AddField(QStringLiteral("MA%1").arg(field, 3, 10, QChar('0')), kv::FieldType::String, 10);
    dataSet.CreateDataSet();
    kv::GridViewFile views(folder.path() + '/', "DS", "VENQ31");
    ASSERT_TRUE(views.Save({&dataSet})) << views.errorString().toStdString();
    const QByteArray before = kvtest::readAll(views.UserFilePath());
    ASSERT_FALSE(before.isEmpty());

    dataSet.FieldByName("MA000")->SetDisplayWidth(77);
    bool saved = true;
    {
        FileSizeLimit full(64);
        saved = views.Save({&dataSet});
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(views.errorString().isEmpty());
    EXPECT_EQ(kvtest::readAll(views.UserFilePath()), before);
}

QString writerProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath("kvtest_save_writer");
}

// A writer saving two alternating contents is killed with SIGKILL at random
// moments, many times over; after each kill the profile is one of the two whole.
TEST(KilledWriter, LeavesTheOldOrTheNewProfileNeverATornOne)
{
    kvtest::TempDir folder;
    const QString path = writeProfile(folder.filePath("KeelsonC.ini"), 0);
    QByteArray contents[2];
    contents[0] = kvtest::readAll(path);
    contents[1] = kvtest::readAll(writeProfile(folder.filePath("other.ini"), 1));
    QFile::remove(folder.filePath("other.ini"));

    constexpr int rounds = 8;
    int savesBeforeKills = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(writerProgram(), {path});
        ASSERT_TRUE(writer.waitForStarted(10000)) << writer.errorString().toStdString();
        // Let it finish at least one save, then kill it at some point of a later one.
        ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(1, 60));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);
        savesBeforeKills += int(writer.readAllStandardOutput().count('\n'));
        const QByteArray onDisk = kvtest::readAll(path);
        EXPECT_TRUE(onDisk == contents[0] || onDisk == contents[1]) << "torn profile of " << onDisk.size() << " bytes";
        kv::IniFile reread(path);
        EXPECT_FALSE(reread.readString("Section9", "Key199", "").isEmpty());
    }
    // Every round saved at least once before its kill: the kills met a writer at work.
    EXPECT_GE(savesBeforeKills, rounds);
}

} // namespace
