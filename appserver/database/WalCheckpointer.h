// WalCheckpointer: copies the write-ahead log of SQLite files back into the
// files on a thread of its own, so that no call pays for it.
//
// By itself SQLite copies the log back (a checkpoint, with its syncs to disk)
// in whichever commit first finds the log a thousand pages long: that one
// small write then takes as long as copying and syncing them all, and under a
// crowd of clients everything queued behind it waits as well. A connection
// given to `attach` only notes the log's length at each commit; once it is
// long, the checkpoint thread opens the file on a connection of its own, copies
// what no reader still needs (SQLite's passive checkpoint: it never blocks a
// reader or a writer) and closes it again.
//
// One process-wide instance, its thread started on the first checkpoint and
// stopped when the process ends. `attach` on any thread; a connection must be
// attached on the thread that owns it. A checkpoint that fails is left to the
// next one; nothing is reported.
#pragma once

#include <QByteArray>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

struct sqlite3;

namespace kv::server {

class WalCheckpointer {
public:
    static WalCheckpointer& instance();
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // From now on `connection`'s commits leave the checkpoints to this thread.
    void attach(sqlite3* connection);
    // Blocks until no checkpoint is asked for or running (for tests).
    void waitUntilIdle();

    static constexpr int pagesBeforeCheckpoint = 1000;   // SQLite's own default

private:
    WalCheckpointer() = default;
    static int committed(void* self, sqlite3* connection, const char* database, int pages);
    void request(const QByteArray& file);
    void run();
    static void checkpoint(const QByteArray& file);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<QByteArray> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace kv::server
