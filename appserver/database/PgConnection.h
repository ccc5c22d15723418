// PgConnection: one libpq connection of the reference application server to a
// PostgreSQL database, with the guards the server's roles give.
//
// The connection logs in as the writing role (it owns the tables). A client
// statement runs in a read-only transaction (a savepoint when the server is in
// the middle of its own writes) switched to the reading role, which holds
// SELECT rights only, with the statement time-out of its limits; it reaches
// PostgreSQL already checked by the server's guard (Database) and translated.
// The server's own writes run as named prepared statements with bound
// parameters, each prepared once per connection; so do the client reads the
// session ran lately (at most `keptReads` texts), as PostgreSQL still checks the
// reading role's rights at every run and only the parsing and planning are
// saved. Failures raise DatabaseError
// with a clear text; the password never appears in one. A connection the
// database server dropped (a restart) is opened again on the next call.
// Every libpq handle is owned (PgHandles); a client statement's read-only
// transaction and the schema's transaction end through scoped guards, so a
// throw never leaves the session read-only, under the reading role or inside
// a transaction.
//
// Used by one thread at a time, like the Database that owns it, except for
// `cancelClientStatement`, which any thread may call: it cancels the client
// statement streaming now on the database server (a cancel request, as libpq
// sends it, for this connection's backend), or the next one this call starts.
#pragma once

#include "appserver/database/PgHandles.h"
#include "appserver/database/ReadCursor.h"

#include <QHash>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace kv::server {

class PgConnection {
public:
    // The role client statements run under.
    static constexpr const char* readerRole = "kv_reader";
    static constexpr std::size_t keptReads = 32;

    // `connectionInfo` as libpq takes it: "host=... dbname=..." or a
    // "postgresql://" address (a "service=NAME" entry uses a libpq service file).
    explicit PgConnection(const QString& connectionInfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Creates the missing tables and lets the reading role read them all.
    void createTables();
    // `statement` in PostgreSQL's form; `spelling` the text the client wrote.
    std::unique_ptr<ReadCursor> openCursor(const QString& statement, const QString& spelling,
                                           const std::vector<Variant>& parameters, const QueryLimits& limits);
    // One of the server's own statements (PostgreSQL's form): changed rows.
    int execute(const QString& statement, const std::vector<Variant>& parameters);
    void begin();
    void commit();
    void rollback();

    void cancelClientStatement() noexcept;
    void clearCancel() noexcept;
    // Connected, and outside any transaction: fit for another server object.
    bool reusable() const noexcept;
    // Whether the database server still answers this session (one round trip).
    bool answers() noexcept;

private:
    // Publishes the running statement's cancel handle for the life of the scope.
    class RunningStatement;
    void sendCancel() noexcept;   // with cancelMutex_ held
    void reconnectWhenLost();
    PgResult run(const char* simpleStatements);        // raises unless it succeeded
    void runIgnoringFailure(const char* simpleStatements);
    [[noreturn]] void fail(const pg_result* result, const QueryLimits* limits);
    void drain();
    QByteArray preparedName(const QString& statement);
    // The name `text` is prepared under in this session, preparing it first
    // (and forgetting the read used longest ago) when it is new.
    QByteArray preparedRead(const QByteArray& text, const QueryLimits& limits);

    PgConnectionHandle connection_;
    QHash<QString, QByteArray> prepared_;
    struct PreparedRead {
        QByteArray text;
        QByteArray name;
    };
    std::deque<PreparedRead> reads_;   // most recently run first
    int readsPrepared_ = 0;
    std::mutex cancelMutex_;
    PgCancel runningCancel_;            // while a client statement streams
    std::atomic<bool> cancelRequested_{false};
};

} // namespace kv::server
