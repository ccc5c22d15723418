// The write-ahead log of a SQLite file is copied back into the file by the
// checkpoint thread, not by the writers: after many small commits the log has
// been reused (it holds far fewer frames than were committed), and a fresh
// connection reads every row.
#include "appserver/database/Database.h"
#include "appserver/database/WalCheckpointer.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kv::Variant;
using kv::server::Database;
using kv::server::WalCheckpointer;

namespace {

TEST(WalCheckpointer, TheLogIsCopiedBackAndReusedWhileWritersCommit)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("log.sqlite"));
    // Each commit adds at least one frame (a page and its header) to the log.
    constexpr int commits = 6 * WalCheckpointer::pagesBeforeCheckpoint;
    constexpr int commitsPerBatch = WalCheckpointer::pagesBeforeCheckpoint / 2;
    constexpr qint64 frameBytes = 4096 + 24;
    {
        Database database(file);
        for (int row = 0; row < commits; ++row) {
            database.execute("INSERT INTO PURMA (MA001, MA002) VALUES (?, ?)",
                             {Variant(QStringLiteral("W%1").arg(row)), Variant(QStringLiteral("供应商%1").arg(row))});
            // However loaded the machine, the thread gets its turn now and then.
            if (row % commitsPerBatch == commitsPerBatch - 1)
                WalCheckpointer::instance().waitUntilIdle();
        }
        const qint64 logFrames = QFileInfo(file + QStringLiteral("-wal")).size() / frameBytes;
        EXPECT_GT(logFrames, 0);
        EXPECT_LT(logFrames, commits / 2);
    }
    Database reopened(file);
    EXPECT_EQ(reopened.query(QStringLiteral("SELECT COUNT(*) FROM PURMA WHERE MA001 LIKE 'W%'")).rows.at(0).at(0).toInt(),
              commits);
}

} // namespace
