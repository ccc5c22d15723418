/*
 * Keeps created server objects in a hash keyed by random UUID text, each entry holding the object,
 * its owner address, its last-use time and a call mutex. Every public method takes the table
 * mutex, and the private helpers ownedBy and dropIdle assume it is already held.
 */
#include "appserver/daemon/ObjectTable.h"

#include <QUuid>

namespace kv::server {

ObjectTable::ObjectTable(std::size_t capacity, std::size_t perOwner, std::chrono::seconds idleLimit)
    : capacity_(capacity), perOwner_(perOwner), idleLimit_(idleLimit)
{
}

QString ObjectTable::add(DispatchPtr object, const QString& owner)
{
    std::lock_guard lock(mutex_);
    // Idle entries are swept only when a bound is reached, and then both bounds are checked again.
    // For example, with capacity 4096 full and one entry unused for longer than the idle limit,
    // that entry is erased and the new one fits.
    if (std::size_t(entries_.size()) >= capacity_ || ownedBy(owner) >= perOwner_)
        dropIdle();
    if (std::size_t(entries_.size()) >= capacity_)
        throw AutomationError(QStringLiteral("Too many server objects (%1); try again later").arg(capacity_));
    if (ownedBy(owner) >= perOwner_)
        throw AutomationError(QStringLiteral("Too many server objects for client %1 (%2); release some first")
                                  .arg(owner).arg(perOwner_));
    auto entry = std::make_shared<Entry>();
    entry->object = std::move(object);
    entry->owner = owner;
    entry->lastUse = std::chrono::steady_clock::now();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entries_.insert(id, entry);
    return id;
}

std::shared_ptr<ObjectTable::Entry> ObjectTable::find(const QString& id)
{
    std::lock_guard lock(mutex_);
    const auto found = entries_.constFind(id);
    if (found == entries_.constEnd())
        return nullptr;
    // Refreshing lastUse under the table mutex is what keeps an object in use from being swept by
    // dropIdle.
    found.value()->lastUse = std::chrono::steady_clock::now();
    return found.value();
}

bool ObjectTable::remove(const QString& id)
{
    std::lock_guard lock(mutex_);
    return entries_.remove(id) > 0;
}

std::size_t ObjectTable::size() const
{
    std::lock_guard lock(mutex_);
    return std::size_t(entries_.size());
}

void ObjectTable::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::size_t ObjectTable::ownedBy(const QString& owner) const
{
    std::size_t count = 0;
    for (const auto& entry : entries_)
        count += entry->owner == owner ? 1 : 0;
    return count;
}

void ObjectTable::dropIdle()
{
    const auto now = std::chrono::steady_clock::now();
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        if (now - entry.value()->lastUse > idleLimit_)
            entry = entries_.erase(entry);
        else
            ++entry;
    }
}

} // namespace kv::server
