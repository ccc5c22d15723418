#include "appserver/database/WalCheckpointer.h"

#include "appserver/database/SqliteHandles.h"

#include <sqlite3.h>

namespace kv::server {

WalCheckpointer& WalCheckpointer::instance()
{
    static WalCheckpointer checkpointer;
    return checkpointer;
}

WalCheckpointer::~WalCheckpointer()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void WalCheckpointer::attach(sqlite3* connection)
{
    sqlite3_wal_hook(connection, &WalCheckpointer::committed, this);
}

int WalCheckpointer::committed(void* self, sqlite3* connection, const char* database, int pages)
{
    if (pages >= pagesBeforeCheckpoint) {
        if (const char* file = sqlite3_db_filename(connection, database); file && *file)
            static_cast<WalCheckpointer*>(self)->request(QByteArray(file));
    }
    return SQLITE_OK;
}

void WalCheckpointer::request(const QByteArray& file)
{
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        pending_.insert(file);
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void WalCheckpointer::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (pending_.empty() && !busy_) || stopping_; });
}

void WalCheckpointer::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !pending_.empty() || stopping_; });
        if (stopping_)
            return;
        const QByteArray file = *pending_.begin();
        pending_.erase(pending_.begin());
        busy_ = true;
        lock.unlock();
        checkpoint(file);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void WalCheckpointer::checkpoint(const QByteArray& file)
{
    sqlite3* opened = nullptr;
    // Without SQLITE_OPEN_CREATE: a file removed meanwhile is not made anew.
    sqlite3_open_v2(file.constData(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const SqliteConnection connection(opened);
    if (!connection || sqlite3_errcode(opened) != SQLITE_OK)
        return;
    // A connection finds the file in WAL mode only once it has read it.
    sqlite3_exec(opened, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(opened, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

} // namespace kv::server
