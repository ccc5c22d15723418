// StatementCache: prepared statements of one SQLite connection, kept for the
// next call that runs the very same text under the very same guard rules.
//
// Preparing parses and plans the statement, and the guard (Database's
// authorizer) judges it only then; a server object runs the same few texts
// call after call. A statement is stored under a key that holds everything the
// guard's verdict depends on (the text, the tables the request may read and
// whether the server's own write access was open), so a statement taken from
// the cache is exactly one the guard would accept again. Only statements that
// passed every check are given back: a refused text is prepared and judged
// anew each time.
//
// A statement is lent out whole (`take` removes it) and comes back reset, its
// bindings cleared (`giveBack`), so an open cursor never shares its statement
// and a statement in the cache holds no read snapshot. The least recently given
// back statements are finalized beyond `capacity`.
//
// Owned by its Database and used on that Database's thread only; it must be
// destroyed before the connection is closed.
#pragma once

#include "appserver/database/SqliteHandles.h"

#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <deque>

namespace kv::server {

class StatementCache {
public:
    static constexpr std::size_t capacity = 24;

    // The key of `text` judged with `readableTables` and the write access open or not.
    static QByteArray keyOf(const QByteArray& text, const QStringList& readableTables, bool writeAccess);

    // A statement stored under `key`, or null.
    SqliteStatement take(const QByteArray& key);
    // Resets `statement` and keeps it under `key` (a null statement is ignored).
    void giveBack(const QByteArray& key, SqliteStatement statement);
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        QByteArray key;
        SqliteStatement statement;
    };
    std::deque<Entry> entries_;   // most recently given back first
};

} // namespace kv::server
