#include "appserver/database/StatementCache.h"

#include <sqlite3.h>

#include <algorithm>

namespace kv::server {

QByteArray StatementCache::keyOf(const QByteArray& text, const QStringList& readableTables, bool writeAccess)
{
    // A NUL cannot occur inside the text SQLite prepares, so the parts never run into each other.
    QByteArray key = text;
    key += '\0';
    key += writeAccess ? 'W' : 'R';
    for (const QString& table : readableTables) {
        key += '\0';
        key += table.toUtf8();
    }
    return key;
}

SqliteStatement StatementCache::take(const QByteArray& key)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& entry) { return entry.key == key; });
    if (found == entries_.end())
        return nullptr;
    SqliteStatement statement = std::move(found->statement);
    entries_.erase(found);
    return statement;
}

void StatementCache::giveBack(const QByteArray& key, SqliteStatement statement)
{
    if (!statement)
        return;
    // A failed step leaves its error in reset's answer; the statement itself is fine.
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    entries_.push_front(Entry{key, std::move(statement)});
    if (entries_.size() > capacity)
        entries_.pop_back();
}

} // namespace kv::server
