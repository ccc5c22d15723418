// Database: one SQLite connection of the reference application server, with the
// guards every statement from a client runs under.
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
// A Database is used by one thread at a time (each server object owns its own).
#pragma once

#include "platform/automation/AutomationError.h"
#include "platform/automation/Variant.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kv::server {

class DatabaseError : public AutomationError {
public:
    using AutomationError::AutomationError;
};

struct QueryLimits {
    std::int64_t rowCap = 2'000'000;
    int timeLimitMilliseconds = 30'000;
    std::int64_t byteCap = 256LL * 1024 * 1024;   // text and numbers read by one cursor
    // The tables a client statement may read (any case); empty allows every
    // table of the schema. System tables and functions outside the allow-list
    // are refused whatever this says.
    QStringList readableTables;
};

struct QueryResult {
    QStringList columns;
    std::vector<std::vector<Variant>> rows;
    bool truncated = false;  // the row cap stopped the reading
};

// How a stored column is read into a Variant.
enum class CellKind { Dynamic, Text, Integer, Number };

class Database;

// One of the server's own write statements, prepared once and run many times
// (the demo generator fills tables with it).
class WriteStatement {
public:
    ~WriteStatement();
    WriteStatement(const WriteStatement&) = delete;
    WriteStatement& operator=(const WriteStatement&) = delete;
    void run(const std::vector<Variant>& parameters);

private:
    friend class Database;
    WriteStatement(Database& database, sqlite3_stmt* statement) : database_(database), statement_(statement) {}
    Database& database_;
    sqlite3_stmt* statement_;
};

// An open read-only statement that hands out its rows in packets.
class ReadCursor {
public:
    ~ReadCursor();
    ReadCursor(const ReadCursor&) = delete;
    ReadCursor& operator=(const ReadCursor&) = delete;

    int columnCount() const;
    QString columnName(int column) const;
    // Reads up to `maxRows` rows (all remaining when maxRows <= 0) into `cells`,
    // row-major, one Variant per cell; returns the number of rows read.
    std::int64_t fetch(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Variant>& cells);
    // The compact form of a packet's cells: numbers inline, texts as indexes into
    // a per-packet list of distinct texts. The provider turns them into Variants
    // in place, so no cell is built twice.
    struct Cell {
        enum Kind : std::uint8_t { Null, Text, Integer, Number };
        union {
            double number;
            std::int64_t integer;
            std::uint32_t text;
        };
        Kind kind;
    };
    // As fetch; `texts` collects the distinct texts of one packet (pass it empty
    // for a new packet and unchanged for the next chunk of the same packet).
    std::int64_t fetchCells(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Cell>& cells,
                            std::vector<QString>& texts);
    bool atEnd() const { return atEnd_; }
    bool truncated() const { return truncated_; }

private:
    friend class Database;
    ReadCursor(Database& database, sqlite3_stmt* statement, QueryLimits limits);

    Database& database_;
    sqlite3_stmt* statement_;
    QueryLimits limits_;
    std::int64_t rowsRead_ = 0;
    std::int64_t bytesRead_ = 0;
    bool atEnd_ = false;
    bool truncated_ = false;
    // Texts repeat within a column (codes, names, states): a small cache per
    // column hands out the same shared string instead of decoding it again.
    struct TextSlot {
        QByteArray bytes;
        QString text;
        std::uint32_t packetIndex = 0;      // position in the packet's text list
        std::uint32_t generation = 0;       // the packet that position belongs to
    };
    TextSlot& sharedSlot(int column, const char* bytes, int length);
    std::int64_t step();                    // 1 for a row, 0 at the end; raises on failure
    void countBytes(int columns);           // adds a row's cells; raises past the byte cap
    std::uint32_t packetGeneration_ = 0;
    static constexpr std::size_t textSlotsPerColumn = 512;
    const QString& sharedText(int column, const char* bytes, int length);
    std::vector<TextSlot> textSlots_;    // columns x textSlotsPerColumn
};

class Database {
public:
    // Opens (creating when missing) the file and its tables.
    explicit Database(const QString& filePath);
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
    // Runs `work` in one transaction of server writes; rolls back when it throws.
    template <typename Work>
    void transaction(Work&& work)
    {
        beginTransaction();
        try {
            work();
        } catch (...) {
            rollbackTransaction();
            throw;
        }
        commitTransaction();
    }

    // Direct access for the demo generator and the benchmark baseline.
    sqlite3* handle() const { return connection_; }

private:
    friend class ReadCursor;
    friend class WriteStatement;
    enum class Access { ReadOnly, Write };
    static int authorize(void* self, int action, const char* first, const char* second,
                         const char* database, const char* trigger);
    static int checkDeadline(void* self);

    sqlite3_stmt* prepareClient(const QString& clientSql, const std::vector<Variant>& parameters,
                                const QueryLimits& limits);
    void bind(sqlite3_stmt* statement, const std::vector<Variant>& parameters);
    void startClock(const QueryLimits& limits);
    [[noreturn]] void fail(int code, const QString& context);
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    void createTables();

    QString filePath_;
    sqlite3* connection_ = nullptr;
    Access access_ = Access::ReadOnly;
    QString refusal_;
    QStringList readableTables_;          // of the statement being prepared
    QStringList* tablesRead_ = nullptr;  // collects instead of checking
    std::chrono::steady_clock::time_point deadline_;
    int timeLimitMilliseconds_ = 0;
};

} // namespace kv::server
