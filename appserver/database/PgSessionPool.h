// PgSessionPool: PostgreSQL sessions kept open between the server objects that
// use them, so that a new server object does not pay for a new session.
//
// Opening a session costs a new backend process on the database server and the
// password exchange, milliseconds of work on both sides; under a crowd of
// clients that log in again and again it made the slowest calls. A Database
// gives its session back when it goes; the next one of the same location takes
// it. Only a session that is connected and outside any transaction is kept (a
// statement still open, or a session in doubt, is closed instead), so a taken
// session is as a new one would be: the encoding set, no role switched, no
// statement time-out set (both are transaction-local), and the server's own
// statements already prepared. At most `keptPerLocation` idle sessions stay
// per location; more are closed.
//
// Process-wide; any thread. Raises what PgConnection raises when a new session
// cannot be opened.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>

namespace kv::server {

class PgConnection;

class PgSessionPool {
public:
    static constexpr std::size_t keptPerLocation = 32;

    // A kept session of `connectionInfo`, else a new one.
    static std::unique_ptr<PgConnection> open(const QString& connectionInfo);
    // Keeps `session` for the next `open` of `connectionInfo` when it is reusable.
    static void giveBack(const QString& connectionInfo, std::unique_ptr<PgConnection> session) noexcept;
    // Idle sessions kept for `connectionInfo` (for tests).
    static std::size_t kept(const QString& connectionInfo);
};

} // namespace kv::server
