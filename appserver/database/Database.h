// Database: one connection of the reference application server to its database
// (a SQLite file, or PostgreSQL), with the guards every statement from a client
// runs under.
//
// A client text (a condition, a lookup filter, a "SimpleSql" statement) runs
// through `query` or `openCursor`: it is translated from the system's dialect
// (SqlText), must be exactly one statement, runs under an authorizer that allows
// reading only (and only the tables the request names, with an allow-list of
// functions), stops after a time limit and returns at most a row cap and a byte
// cap. A refused
// or failed statement raises DatabaseError with a clear text; nothing crashes and
// nothing is written. Writes happen only through `execute` with one of the
// server's own statement texts and bound parameters.
//
// On PostgreSQL the same authorizer judges every client statement first, on an
// empty SQLite copy of the schema, so both engines refuse the same texts with
// the same messages; PostgreSQL then runs it read-only under a role that may
// only read (PgConnection), and the server's writes as prepared statements.
//
// Every handle is owned (SqliteHandles) and write access is opened by a scoped
// guard (WriteAccess), so a statement that fails at any step, binding a value
// included, leaves no statement open and the authorizer read-only again.
//
// A Database is used by one thread at a time (each server object owns its own),
// with one exception: `cancelClientStatement` may be called from any thread
// while the Database is alive. It stops the client statement running now (or
// the next one the current call starts) with DatabaseError "查询已取消"; the
// owning thread clears the request with `clearCancel` before a new call.
#pragma once

#include "appserver/database/ReadCursor.h"
#include "appserver/database/SqliteHandles.h"
#include "appserver/database/StatementCache.h"

#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace kv::server {

class PgConnection;

struct QueryResult {
    QStringList columns;
    std::vector<std::vector<Variant>> rows;
    bool truncated = false;  // the row cap stopped the reading
};

class Database;

// One of the server's own write statements, prepared once and run many times
// (the demo generator fills tables with it).
class WriteStatement {
public:
    WriteStatement(const WriteStatement&) = delete;
    WriteStatement& operator=(const WriteStatement&) = delete;
    void run(const std::vector<Variant>& parameters);

private:
    friend class Database;
    WriteStatement(Database& database, SqliteStatement statement, QString pgStatement = {})
        : database_(database), statement_(std::move(statement)), pgStatement_(std::move(pgStatement))
    {
    }
    Database& database_;
    SqliteStatement statement_;   // null on PostgreSQL
    QString pgStatement_;
};

class Database {
public:
    // Opens (creating when missing) the database and its tables: a SQLite file,
    // or a PostgreSQL database when `location` is one (DatabaseLocation).
    explicit Database(const QString& location);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString filePath() const { return filePath_; }

    // Client text: translated, one statement, read-only, limited.
    QueryResult query(const QString& clientSql, const std::vector<Variant>& parameters = {},
                      const QueryLimits& limits = {});
    std::unique_ptr<ReadCursor> openCursor(const QString& clientSql, const std::vector<Variant>& parameters = {},
                                           const QueryLimits& limits = {});
    // The creation statements of every table and index, by name: the server's
    // own read of the schema, which client statements may not see.
    QStringList schemaStatements();
    // The tables one of the server's own statements reads (upper case, sorted):
    // what a request built on that statement may read.
    QStringList tablesReadBy(const QString& serverSql);

    // One of the server's own write statements, with bound parameters; returns
    // the number of changed rows.
    int execute(const char* serverStatement, const std::vector<Variant>& parameters);
    std::unique_ptr<WriteStatement> prepareWrite(const QString& serverStatement);
    // Runs `work` in one transaction of server writes; rolls back when it or
    // the commit throws.
    template <typename Work>
    void transaction(Work&& work)
    {
        beginTransaction();
        auto rollbackUnlessCommitted = qScopeGuard([this] { rollbackTransaction(); });
        work();
        commitTransaction();
        rollbackUnlessCommitted.dismiss();
    }

    // Stops the client statement of the running call; any thread.
    void cancelClientStatement() noexcept;
    // Forgets a cancel meant for an earlier call; the owning thread, between calls.
    void clearCancel() noexcept;
    static QString cancelledMessage();

    // Direct access for the demo generator and the benchmark baseline (on
    // PostgreSQL: the empty SQLite schema that checks client statements).
    sqlite3* handle() const { return connection_.get(); }

private:
    friend class SqliteCursor;
    friend class WriteStatement;
    enum class Access { ReadOnly, Write };
    // Opens the authorizer to the server's own statements for one scope and
    // gives back the access it found on every exit, throws included.
    class WriteAccess {
    public:
        explicit WriteAccess(Database& database);
        ~WriteAccess();
        WriteAccess(const WriteAccess&) = delete;
        WriteAccess& operator=(const WriteAccess&) = delete;

    private:
        Database& database_;
        Access before_;
    };

    static int authorize(void* self, int action, const char* first, const char* second,
                         const char* database, const char* trigger);
    static int checkDeadline(void* self);

    // A statement with the key it goes back to the cache under once its user is done.
    struct CachedStatement {
        SqliteStatement statement;
        QByteArray key;
    };
    CachedStatement prepareClient(const QString& clientSql, const std::vector<Variant>& parameters,
                                  const QueryLimits& limits);
    // `text` prepared and judged as a client statement (one statement, reading only).
    SqliteStatement prepareJudged(const QByteArray& text);
    // One statement of `text` (`length` bytes, or up to its NUL when negative);
    // raises with `context` appended when SQLite refuses it. `tail` receives
    // what follows the statement.
    SqliteStatement prepare(const char* text, int length, unsigned flags, const QString& context,
                            const char** tail = nullptr);
    void bind(sqlite3_stmt* statement, const std::vector<Variant>& parameters);
    void startClock(const QueryLimits& limits);
    [[noreturn]] void fail(int code, const QString& context);
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    void createTables();
    // The first column of every row of a statement over SQLite's catalogue.
    QStringList catalogueColumn(const char* statementText);

    QString filePath_;
    SqliteConnection connection_;
    // Declared after the connection, so its statements are finalized first.
    StatementCache statements_;
    QString pgConnectionInfo_;
    std::unique_ptr<PgConnection> pg_;
    Access access_ = Access::ReadOnly;
    QString refusal_;
    QStringList readableTables_;          // of the statement being prepared
    QStringList* tablesRead_ = nullptr;  // collects instead of checking
    std::chrono::steady_clock::time_point deadline_;
    int timeLimitMilliseconds_ = 0;
    std::atomic<bool> cancelRequested_{false};
};

} // namespace kv::server
