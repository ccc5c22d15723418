// ObjectTable: the server objects that remote clients have created in the
// daemon, by an unguessable id.
//
// An object is used by one call at a time (its entry carries a mutex that the
// daemon holds during a call). The table is bounded twice: in all, and per client
// (the address the object was created from), so one client cannot take the
// places of the others. When a bound is reached, objects idle for longer than
// the idle limit are dropped first, and a creation beyond it is refused, so
// forgotten objects cannot exhaust the daemon.
#pragma once

#include "platform/automation/Dispatch.h"

#include <QHash>
#include <QString>
#include <chrono>
#include <memory>
#include <mutex>

namespace kv::server {

class ObjectTable {
public:
    struct Entry {
        DispatchPtr object;
        std::mutex callMutex;
        std::chrono::steady_clock::time_point lastUse;
        QString owner;
    };

    ObjectTable(std::size_t capacity, std::size_t perOwner, std::chrono::seconds idleLimit);

    QString add(DispatchPtr object, const QString& owner);   // raises AutomationError when full
    std::shared_ptr<Entry> find(const QString& id);  // nullptr when unknown; marks the entry used
    bool remove(const QString& id);
    std::size_t size() const;
    void clear();

private:
    void dropIdle();

    std::size_t ownedBy(const QString& owner) const;

    std::size_t capacity_;
    std::size_t perOwner_;
    std::chrono::seconds idleLimit_;
    mutable std::mutex mutex_;
    QHash<QString, std::shared_ptr<Entry>> entries_;
};

} // namespace kv::server
