/*
 * Keeps idle PostgreSQL sessions in one process-wide map from connection text to a stack, guarded
 * by one mutex. open pops the most recently returned session and tries the next one while a popped
 * session does not answer. It opens a new session only when none are left. giveBack pushes only
 * reusable sessions, up to keptPerLocation per connection text.
 */
#include "appserver/database/PgSessionPool.h"

#include "appserver/database/PgConnection.h"

#include <map>
#include <mutex>
#include <vector>

namespace kv::server {
namespace {

struct Pool {
    std::mutex mutex;
    // Keyed by the exact connection text, so two spellings of one location keep separate stacks.
    std::map<QString, std::vector<std::unique_ptr<PgConnection>>> idle;
};

Pool& pool()
{
    // A function-local static, built on first use.
    static Pool sessions;
    return sessions;
}

std::unique_ptr<PgConnection> takeKept(const QString& connectionInfo)
{
    Pool& sessions = pool();
    const std::lock_guard lock(sessions.mutex);
    auto found = sessions.idle.find(connectionInfo);
    if (found == sessions.idle.end() || found->second.empty())
        return nullptr;
    // Last in, first out: the session returned most recently is reused first.
    std::unique_ptr<PgConnection> session = std::move(found->second.back());
    found->second.pop_back();
    return session;
}

} // namespace

std::unique_ptr<PgConnection> PgSessionPool::open(const QString& connectionInfo)
{
    // A kept session the database server has ended meanwhile (a restart, its
    // database dropped) is closed and the next one tried.
    while (std::unique_ptr<PgConnection> session = takeKept(connectionInfo)) {
        // Checked outside the lock; a session that fails is closed when the loop drops it.
        if (session->answers())
            return session;
    }
    return std::make_unique<PgConnection>(connectionInfo);
}

void PgSessionPool::giveBack(const QString& connectionInfo, std::unique_ptr<PgConnection> session) noexcept
{
    if (!session || !session->reusable())
        return;
    // Done before taking the lock, so the cancel state is cleared even if the session is then
    // closed.
    session->clearCancel();
    Pool& sessions = pool();
    const std::lock_guard lock(sessions.mutex);
    std::vector<std::unique_ptr<PgConnection>>& idle = sessions.idle[connectionInfo];
    // Beyond the cap the session is not kept and is closed when this function returns.
    if (idle.size() < keptPerLocation)
        idle.push_back(std::move(session));
}

std::size_t PgSessionPool::kept(const QString& connectionInfo)
{
    Pool& sessions = pool();
    const std::lock_guard lock(sessions.mutex);
    const auto found = sessions.idle.find(connectionInfo);
    return found == sessions.idle.end() ? 0 : found->second.size();
}

} // namespace kv::server
