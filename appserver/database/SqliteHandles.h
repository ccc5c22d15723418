// SqliteHandles: owners of the SQLite handles the database layer creates, so no
// early return or throw leaves a connection open or a statement unfinalized.
//
// A handle is adopted as soon as SQLite hands it out (a failed open or prepare
// may still hand one out) and released when its owner goes: a connection with
// sqlite3_close_v2, which waits for statements still alive elsewhere, a
// statement with sqlite3_finalize. A null handle releases nothing. Nothing here
// prepares or runs a statement; see Database for that.
#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace kv::server {

struct SqliteConnectionCloser {
    void operator()(sqlite3* connection) const;
};

struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};

using SqliteConnection = std::unique_ptr<sqlite3, SqliteConnectionCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

} // namespace kv::server
