// PgHandles: owners of the libpq handles the PostgreSQL engine creates, so no
// early return or throw leaves a connection open, a result unfreed or a cancel
// request allocated.
//
// A handle is adopted as soon as libpq hands it out (a failed connect still
// hands one out) and released when its owner goes: PQfinish, PQclear,
// PQfreeCancel. A null handle releases nothing. Nothing here talks to a
// server; see PgConnection for that.
#pragma once

#include <memory>

struct pg_conn;
struct pg_result;
struct pg_cancel;

namespace kv::server {

struct PgConnectionFinisher {
    void operator()(pg_conn* connection) const;
};

struct PgResultClearer {
    void operator()(pg_result* result) const;
};

struct PgCancelFreer {
    void operator()(pg_cancel* cancel) const;
};

using PgConnectionHandle = std::unique_ptr<pg_conn, PgConnectionFinisher>;
using PgResult = std::unique_ptr<pg_result, PgResultClearer>;
using PgCancel = std::unique_ptr<pg_cancel, PgCancelFreer>;

} // namespace kv::server
