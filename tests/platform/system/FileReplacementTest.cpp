// FileReplacement: a finished file takes its name in one step. Within a file
// system by a rename, across file systems by a copy beside the target that is
// renamed in turn; a failure leaves the target as it was, the source for the
// caller and nothing of a copy, and says why.
#include "platform/system/FileReplacement.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using kv::FileReplacement;

namespace {

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(FileReplacement, ReplacesTheTargetAndTakesTheSourceAway)
{
    kvtest::TempDir folder;
    const QString source = folder.writeFile("new.tmp", "the new book");
    const QString target = folder.writeFile("book.xlsx", "the old book");
    QString error;
    ASSERT_TRUE(FileReplacement::moveInto(source, target, &error)) << error.toStdString();
    EXPECT_EQ(folder.readFile("book.xlsx"), "the new book");
    EXPECT_EQ(entriesOf(folder.path()), QStringList({"book.xlsx"}));
}

TEST(FileReplacement, AFailureLeavesTheTargetAndTheSourceAndSaysWhy)
{
    kvtest::TempDir folder;
    const QString source = folder.writeFile("new.tmp", "the new book");
    QString error;
    EXPECT_FALSE(FileReplacement::moveInto(source, folder.filePath("missing/book.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(folder.readFile("new.tmp"), "the new book");
    EXPECT_EQ(entriesOf(folder.path()), QStringList({"new.tmp"}));
}

// Shared memory is a file system of its own on Linux; where it is not, or where
// it lies on the temporary folder's file system, there is nothing to cross.
TEST(FileReplacement, CrossesFileSystemsThroughACopyBesideTheTarget)
{
    kvtest::TempDir folder;
    QTemporaryDir other(QStringLiteral("/dev/shm/kvreplace-XXXXXX"));
    struct stat first {};
    struct stat second {};
    if (!other.isValid() || stat(folder.path().toUtf8().constData(), &first) != 0
        || stat(other.path().toUtf8().constData(), &second) != 0 || first.st_dev == second.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    QFile source(other.filePath(QStringLiteral("new.tmp")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("the new book");
    source.close();
    const QString target = folder.writeFile("book.xlsx", "the old book");
    QString error;
    ASSERT_TRUE(FileReplacement::moveInto(source.fileName(), target, &error)) << error.toStdString();
    EXPECT_EQ(folder.readFile("book.xlsx"), "the new book");
    EXPECT_EQ(entriesOf(folder.path()), QStringList({"book.xlsx"})) << "no copy is left beside it";
    EXPECT_FALSE(QFile::exists(source.fileName()));
}

} // namespace
