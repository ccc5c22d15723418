/*
 * Wraps one SQLite connection per Database and, when the location names PostgreSQL, a pooled
 * PostgreSQL session as well; SQLite then holds an in-memory copy of the schema only to judge
 * client statements. A client text is translated, prepared under the authorizer (tables,
 * functions, read-only) and cached by text and table rights. On SQLite a SqliteCursor steps it; on
 * PostgreSQL the translated text runs there. access_, tablesRead_, readableTables_, refusal_ and
 * the deadline are state shared between the callers and the authorizer and progress callbacks, so
 * server work opens WriteAccess to bypass the client rules.
 */
#include "appserver/database/Database.h"

#include "appserver/database/DatabaseLocation.h"
#include "appserver/database/PgConnection.h"
#include "appserver/database/PgDialect.h"
#include "appserver/database/PgSessionPool.h"
#include "appserver/database/Schema.h"
#include "appserver/database/SqlText.h"
#include "appserver/database/WalCheckpointer.h"

#include <QSet>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace kv::server {
namespace {

// The progress handler runs every 4000 virtual machine instructions, which sets how quickly a
// cancel or timeout takes effect.
constexpr int progressStepInstructions = 4000;
// Set as SQLITE_LIMIT_LENGTH, so no string or blob can grow beyond 16 MiB.
constexpr int maximumValueBytes = 16 * 1024 * 1024;

// SQLite's own busy handler sleeps in growing steps of up to 100 ms, so a
// connection that meets another's write of a millisecond waits tens of
// milliseconds, and under many clients those waits make the slowest calls. This
// one retries after a tenth of a millisecond, doubling to two at most, and gives
// up (the statement fails as busy) after about ten seconds, as before.
int waitBrieflyWhileBusy(void*, int attempt)
{
    constexpr int longestStepMicroseconds = 2000;
    constexpr int attemptsInTenSeconds = 5000;
    if (attempt > attemptsInTenSeconds)
        return 0;
    // Trace: attempt 0 waits 100 µs, attempt 1 waits 200 µs and attempt 4 waits 1600 µs. From
    // attempt 5 on, 3200 µs is capped to 2000 µs, so about 5000 attempts come to roughly ten
    // seconds.
    std::this_thread::sleep_for(std::chrono::microseconds(std::min(longestStepMicroseconds, 100 << std::min(attempt, 5))));
    return 1;
}

QString refusedWrite() { return QStringLiteral("拒绝执行: 客户端语句只能读取资料"); }
QString refusedSeveral() { return QStringLiteral("拒绝执行: 只能执行一条语句"); }
QString emptyStatement() { return QStringLiteral("拒绝执行: 语句是空的"); }

// Functions a client statement may call: the ones the system's own texts use
// and plain scalar helpers. Left out: anything that reaches outside the data
// (fts3_tokenizer leaks a memory address, load_extension, sqlite_*), or builds
// huge values from a few characters (zeroblob, randomblob, printf widths).
bool isAllowedFunction(const char* name)
{
    static const char* const allowed[] = {
        "abs", "avg", "cast", "char", "coalesce", "count", "date", "datetime", "glob", "group_concat", "hex",
        "ifnull", "iif", "instr", "julianday", "length", "like", "lower", "ltrim", "max", "min", "nullif", "round",
        "rtrim", "sign", "strftime", "substr", "substring", "sum", "time", "total", "trim", "typeof", "unicode",
        "upper", "replace"};
    // The authorizer can pass a null name.
    if (!name)
        return false;
    for (const char* function : allowed) {
        if (sqlite3_stricmp(name, function) == 0)
            return true;
    }
    return false;
}

bool isSystemTable(const char* table)
{
    // A case-insensitive prefix match, so "SQLITE_MASTER" is caught as well.
    return table && sqlite3_strnicmp(table, "sqlite_", 7) == 0;
}

// Applied to the text after the first statement. A comment is not in this set, so a tail holding
// one goes on to the second prepare.
bool isOnlyWhitespaceOrSemicolons(const char* text)
{
    for (; *text; ++text) {
        if (*text != ';' && *text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

// A client statement on SQLite: rows are stepped as the packets ask for them.
class SqliteCursor final : public ReadCursor {
public:
    // The cache key is kept so that the destructor can hand the statement back under the same key.
    SqliteCursor(Database& database, Database::CachedStatement prepared, const QueryLimits& limits)
        : ReadCursor(limits, sqlite3_column_count(prepared.statement.get())),
          database_(database),
          statement_(std::move(prepared.statement)),
          key_(std::move(prepared.key))
    {
    }
    // A later client text with the same translation and table rights then reuses this prepared
    // statement.
    ~SqliteCursor() override { database_.statements_.giveBack(key_, std::move(statement_)); }

    int columnCount() const override { return sqlite3_column_count(statement_.get()); }
    QString columnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(statement_.get(), column));
    }
    std::int64_t fetch(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Variant>& cells) override
    {
        // Once stepping has failed, atEnd_ stops any further step.
        if (atEnd_)
            return 0;
        // The clock restarts on each fetch, so the time limit applies to each fetch call, not to
        // the cursor's whole life.
        database_.startClock(limits_);
        Source source{*this};
        return fetchFrom(source, maxRows, kinds, cells);
    }
    std::int64_t fetchCells(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Cell>& cells,
                            std::vector<QString>& texts) override
    {
        if (atEnd_)
            return 0;
        database_.startClock(limits_);
        Source source{*this};
        return fetchCellsFrom(source, maxRows, kinds, cells, texts);
    }

private:
    struct Source {
        SqliteCursor& cursor;
        bool next()
        {
            const int code = sqlite3_step(cursor.statement_.get());
            if (code == SQLITE_ROW)
                return true;
            // atEnd_ is set before fail() throws, so a later fetch returns 0 instead of stepping a
            // failed statement.
            if (code != SQLITE_DONE) {
                cursor.atEnd_ = true;
                cursor.database_.fail(code, QString());
            }
            return false;
        }
        StoredKind kind(int column) const
        {
            switch (sqlite3_column_type(cursor.statement_.get(), column)) {
            case SQLITE_NULL: return StoredKind::Null;
            case SQLITE_INTEGER: return StoredKind::Integer;
            case SQLITE_FLOAT: return StoredKind::Number;
            // Both SQLITE_TEXT and SQLITE_BLOB are read as text.
            default: return StoredKind::Text;
            }
        }
        std::int64_t integer(int column) const { return sqlite3_column_int64(cursor.statement_.get(), column); }
        double number(int column) const { return sqlite3_column_double(cursor.statement_.get(), column); }
        std::string_view text(int column) const
        {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(cursor.statement_.get(), column));
            if (!bytes)
                return {};
            return {bytes, std::size_t(sqlite3_column_bytes(cursor.statement_.get(), column))};
        }
    };

    Database& database_;
    SqliteStatement statement_;
    QByteArray key_;
};

// ---------------------------------------------------------------------------

Database::Database(const QString& location) : filePath_(location)
{
    // On PostgreSQL the SQLite connection holds the empty schema that judges
    // client statements before PostgreSQL runs them.
    const bool postgreSql = DatabaseLocation::isPostgreSql(location);
    // With PostgreSQL no file is opened; the judging schema lives in memory.
    const QByteArray file = postgreSql ? QByteArrayLiteral(":memory:") : location.toUtf8();
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(file.constData(), &opened,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is owned before the code is checked, so it is released even on failure, and its
    // error message can still be read.
    connection_.reset(opened);
    if (code != SQLITE_OK) {
        const QString message = connection_ ? QString::fromUtf8(sqlite3_errmsg(connection_.get())) : QString();
        throw DatabaseError(QStringLiteral("无法打开数据库 %1: %2").arg(location, message));
    }
    sqlite3* connection = connection_.get();
    sqlite3_busy_handler(connection, &waitBrieflyWhileBusy, nullptr);
    sqlite3_limit(connection, SQLITE_LIMIT_LENGTH, maximumValueBytes);
    sqlite3_exec(connection, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(connection, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Checkpointing is attached only to file databases.
    if (!postgreSql)
        WalCheckpointer::instance().attach(connection);
    sqlite3_set_authorizer(connection, &Database::authorize, this);
    sqlite3_progress_handler(connection, progressStepInstructions, &Database::checkDeadline, this);
    // createTables runs under WriteAccess, so the authorizer installed above lets its statements
    // through.
    createTables();
    if (postgreSql) {
        pgConnectionInfo_ = DatabaseLocation::connectionInfo(location);
        pg_ = PgSessionPool::open(pgConnectionInfo_);
        pg_->createTables();
    }
}

Database::~Database()
{
    // The session goes back to the pool under its connection info rather than being closed.
    if (pg_)
        PgSessionPool::giveBack(pgConnectionInfo_, std::move(pg_));
}

// Saves the previous access and restores it on destruction, so nesting works: catalogueColumn
// inside createTables leaves Write in place afterwards.
Database::WriteAccess::WriteAccess(Database& database) : database_(database), before_(database.access_)
{
    database_.access_ = Access::Write;
}

Database::WriteAccess::~WriteAccess()
{
    database_.access_ = before_;
}

// Every server object opens its own connection: a file that already holds the
// schema is only read, not handed every table's statement again.
void Database::createTables()
{
    const WriteAccess write(*this);
    QSet<QString> existing;
    // Names are upper-cased so the comparison with the Schema table names ignores case.
    for (const QString& name : catalogueColumn("SELECT name FROM sqlite_master WHERE type='table'"))
        existing.insert(name.toUpper());
    for (const TableDef& table : Schema::tables()) {
        if (existing.contains(QString::fromLatin1(table.name).toUpper()))
            continue;
        const QByteArray statement = table.createStatement().toUtf8();
        if (sqlite3_exec(connection_.get(), statement.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DatabaseError(QStringLiteral("无法建立资料表 %1: %2")
                                    .arg(QLatin1String(table.name), QString::fromUtf8(sqlite3_errmsg(connection_.get()))));
    }
}

int Database::authorize(void* self, int action, const char* first, const char* second, const char*, const char*)
{
    auto* database = static_cast<Database*>(self);
    // Server work under WriteAccess skips every client rule.
    if (database->access_ == Access::Write)
        return SQLITE_OK;
    // Collecting mode for tablesReadBy: every action is allowed, and each table read is recorded
    // once, upper case.
    if (database->tablesRead_) {
        if (action == SQLITE_READ && first && !database->tablesRead_->contains(QString::fromUtf8(first).toUpper()))
            *database->tablesRead_ << QString::fromUtf8(first).toUpper();
        return SQLITE_OK;
    }
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        if (isSystemTable(first)) {
            database->refusal_ = QStringLiteral("拒绝执行: 不可读取系统表 %1").arg(QString::fromUtf8(first));
            return SQLITE_DENY;
        }
        // An empty readableTables_ means any table other than the system ones may be read.
        if (first && !database->readableTables_.isEmpty()
            && !database->readableTables_.contains(QString::fromUtf8(first), Qt::CaseInsensitive)) {
            database->refusal_ = QStringLiteral("拒绝执行: 此请求不可读取资料表 %1").arg(QString::fromUtf8(first));
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // The function's name is the second argument.
        if (isAllowedFunction(second))
            return SQLITE_OK;
        database->refusal_ = QStringLiteral("拒绝执行: 不可使用函数 %1").arg(QString::fromUtf8(second ? second : ""));
        return SQLITE_DENY;
    default:
        break;
    }
    database->refusal_ = refusedWrite();
    return SQLITE_DENY;
}

int Database::checkDeadline(void* self)
{
    auto* database = static_cast<Database*>(self);
    // Cancellation is checked before the deadline. Returning 1 makes SQLite stop the statement,
    // and refusal_ supplies the message that fail() reports.
    if (database->cancelRequested_.load(std::memory_order_relaxed)) {
        database->refusal_ = cancelledMessage();
        return 1;
    }
    // A limit of 0 or less means no deadline. For example, 2500 ms is reported as 2.5 seconds.
    if (database->timeLimitMilliseconds_ > 0 && std::chrono::steady_clock::now() > database->deadline_) {
        database->refusal_ = QStringLiteral("查询超时: 超过 %1 秒").arg(database->timeLimitMilliseconds_ / 1000.0);
        return 1;
    }
    return 0;
}

QString Database::cancelledMessage()
{
    return QStringLiteral("查询已取消");
}

// The progress handler stops a SQLite statement at its next check. An
// interrupt of the connection would do it too, but it would also stop every
// statement started while another cursor of the connection is still open.
void Database::cancelClientStatement() noexcept
{
    // The flag stays set until clearCancel, since startClock does not reset it, so every statement
    // run in between is stopped too.
    cancelRequested_.store(true);
    if (pg_)
        pg_->cancelClientStatement();
}

void Database::clearCancel() noexcept
{
    cancelRequested_.store(false);
    if (pg_)
        pg_->clearCancel();
}

void Database::startClock(const QueryLimits& limits)
{
    timeLimitMilliseconds_ = limits.timeLimitMilliseconds;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeLimitMilliseconds);
    refusal_.clear();
}

void Database::fail(int code, const QString& context)
{
    // A message set by the authorizer or progress handler takes precedence over SQLite's generic
    // error text. It is cleared so that a later failure does not repeat it.
    QString message = refusal_;
    if (message.isEmpty())
        message = QStringLiteral("SQL 错误: %1").arg(QString::fromUtf8(sqlite3_errmsg(connection_.get())));
    refusal_.clear();
    Q_UNUSED(code);
    if (!context.isEmpty())
        message += QStringLiteral(" [%1]").arg(context);
    throw DatabaseError(message);
}

void Database::bind(sqlite3_stmt* statement, const std::vector<Variant>& parameters)
{
    // SQLite parameter positions start at 1, so value index 0 binds position 1.
    for (int index = 0; index < int(parameters.size()); ++index) {
        const Variant& value = parameters[index];
        const int position = index + 1;
        switch (value.type()) {
        case VarType::Empty:
        case VarType::Null:
            sqlite3_bind_null(statement, position);
            break;
        case VarType::Bool:
        case VarType::Int32:
        case VarType::Int64:
            // A Bool is bound as an integer.
            sqlite3_bind_int64(statement, position, value.toInt64());
            break;
        case VarType::Double:
            sqlite3_bind_double(statement, position, value.toDouble());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because `text` is destroyed at the end
            // of this block.
            sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

SqliteStatement Database::prepare(const char* text, int length, unsigned flags, const QString& context,
                                  const char** tail)
{
    sqlite3_stmt* prepared = nullptr;
    const int code = sqlite3_prepare_v3(connection_.get(), text, length, flags, &prepared, tail);
    // The statement is wrapped before the check, so it is still owned when fail() throws.
    SqliteStatement statement(prepared);
    if (code != SQLITE_OK)
        fail(code, context);
    return statement;
}

// A text the guard accepted under the same rules before is taken ready from the
// cache; any other is prepared, and so judged, afresh.
Database::CachedStatement Database::prepareClient(const QString& clientSql, const std::vector<Variant>& parameters,
                                                  const QueryLimits& limits)
{
    const QByteArray text = SqlText::translate(clientSql).toUtf8();
    // ReadOnly access stays set after this returns; later client steps are judged under it.
    access_ = Access::ReadOnly;
    startClock(limits);
    readableTables_ = limits.readableTables;
    // The key includes the readable tables and the client flag, so the same text under other table
    // rights, or a server text, never shares an entry. Such a text is prepared afresh and judged
    // again by the authorizer.
    CachedStatement prepared{nullptr, StatementCache::keyOf(text, limits.readableTables, false)};
    prepared.statement = statements_.take(prepared.key);
    if (!prepared.statement)
        prepared.statement = prepareJudged(text);
    bind(prepared.statement.get(), parameters);
    return prepared;
}

SqliteStatement Database::prepareJudged(const QByteArray& text)
{
    const char* tail = nullptr;
    SqliteStatement statement = prepare(text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, QString(), &tail);
    // A text holding only blanks or comments prepares to no statement.
    if (!statement)
        throw DatabaseError(emptyStatement());
    if (tail && !isOnlyWhitespaceOrSemicolons(tail)) {
        // Whatever follows must not be a second statement (comments alone are fine).
        sqlite3_stmt* prepared = nullptr;
        // Preparing the tail tells a second statement from trailing comments: an error (including
        // an authorizer denial) or a non-null statement means another statement follows, while OK
        // with no statement means comments only.
        const int secondCode = sqlite3_prepare_v3(connection_.get(), tail, -1, 0, &prepared, nullptr);
        const SqliteStatement second(prepared);
        const bool another = secondCode != SQLITE_OK || second;
        // Clears any refusal the tail's prepare left behind, so the message below is the one
        // reported.
        refusal_.clear();
        if (another)
            throw DatabaseError(refusedSeveral());
    }
    // A statement the authorizer let through must still be read-only, or it is refused.
    if (!sqlite3_stmt_readonly(statement.get()))
        throw DatabaseError(refusedWrite());
    return statement;
}

QueryResult Database::query(const QString& clientSql, const std::vector<Variant>& parameters, const QueryLimits& limits)
{
    std::unique_ptr<ReadCursor> cursor = openCursor(clientSql, parameters, limits);
    QueryResult result;
    const int columns = cursor->columnCount();
    for (int column = 0; column < columns; ++column)
        result.columns << cursor->columnName(column);
    std::vector<Variant> cells;
    cursor->fetch(0, {}, cells);
    result.truncated = cursor->truncated();
    result.rows.reserve(columns ? cells.size() / columns : 0);
    // Cells arrive flat, row by row, so each row is a slice of `columns` cells. A trailing partial
    // row is ignored, and zero columns gives no rows.
    for (std::size_t start = 0; start + columns <= cells.size() && columns > 0; start += columns)
        result.rows.emplace_back(cells.begin() + start, cells.begin() + start + columns);
    return result;
}

QStringList Database::schemaStatements()
{
    return catalogueColumn("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name");
}

// The client guard refuses SQLite's own catalogue: the server's own read of it
// runs with the guard open, as SQLite may consult the guard again while stepping.
QStringList Database::catalogueColumn(const char* statementText)
{
    // Without WriteAccess the authorizer would deny sqlite_master as a system table, also during
    // stepping.
    const WriteAccess write(*this);
    const SqliteStatement statement = prepare(statementText, -1, 0, QString());
    QStringList values;
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
    return values;
}

QStringList Database::tablesReadBy(const QString& serverSql)
{
    QStringList tables;
    // tablesRead_ being set makes the authorizer record tables instead of judging them.
    access_ = Access::ReadOnly;
    tablesRead_ = &tables;
    // The pointer is reset even if prepare throws, since `tables` is a local that would then be
    // gone.
    const auto stopCollecting = qScopeGuard([this] { tablesRead_ = nullptr; });
    const QByteArray text = SqlText::translate(serverSql).toUtf8();
    // Preparing is enough: the guard sees every table the statement reads.
    prepare(text.constData(), int(text.size()), 0, serverSql);
    // Sorting makes the list independent of the order in which SQLite reports reads.
    tables.sort();
    return tables;
}

std::unique_ptr<ReadCursor> Database::openCursor(const QString& clientSql, const std::vector<Variant>& parameters,
                                                 const QueryLimits& limits)
{
    CachedStatement prepared = prepareClient(clientSql, parameters, limits);
    // On PostgreSQL the SQLite statement only judged the text. It goes straight back to the cache,
    // and the twice-translated text runs on PostgreSQL.
    if (pg_) {
        statements_.giveBack(prepared.key, std::move(prepared.statement));
        const QString translated = PgDialect::translate(SqlText::translate(clientSql));
        return pg_->openCursor(translated, translated, parameters, limits);
    }
    return std::make_unique<SqliteCursor>(*this, std::move(prepared), limits);
}

int Database::execute(const char* serverStatement, const std::vector<Variant>& parameters)
{
    // Server statements on PostgreSQL bypass SQLite entirely.
    if (pg_)
        return pg_->execute(PgDialect::translate(QString::fromUtf8(serverStatement)), parameters);
    const WriteAccess write(*this);
    startClock(QueryLimits{});
    // The server flag keeps this key apart from any client entry for the same text.
    const QByteArray key = StatementCache::keyOf(QByteArray(serverStatement), {}, true);
    SqliteStatement statement = statements_.take(key);
    if (!statement)
        statement = prepare(serverStatement, -1, SQLITE_PREPARE_PERSISTENT, QString());
    // The statement returns to the cache on every exit, including when fail() throws.
    const auto keep = qScopeGuard([&] { statements_.giveBack(key, std::move(statement)); });
    bind(statement.get(), parameters);
    const int code = sqlite3_step(statement.get());
    // SQLITE_ROW is accepted, but only the first step runs.
    if (code != SQLITE_DONE && code != SQLITE_ROW)
        fail(code, QString());
    return sqlite3_changes(connection_.get());
}

std::unique_ptr<WriteStatement> Database::prepareWrite(const QString& serverStatement)
{
    // On PostgreSQL no SQLite statement is prepared; the translated text is kept for run().
    if (pg_)
        return std::unique_ptr<WriteStatement>(new WriteStatement(*this, nullptr, PgDialect::translate(serverStatement)));
    const QByteArray text = serverStatement.toUtf8();
    const WriteAccess write(*this);
    // Prepared under WriteAccess, so the authorizer allows the write.
    SqliteStatement statement = prepare(text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, serverStatement);
    return std::unique_ptr<WriteStatement>(new WriteStatement(*this, std::move(statement)));
}

void WriteStatement::run(const std::vector<Variant>& parameters)
{
    if (database_.pg_) {
        database_.pg_->execute(pgStatement_, parameters);
        return;
    }
    sqlite3_stmt* statement = statement_.get();
    // Reset and cleared before each run so the kept statement can be reused, and positions not
    // bound this time become NULL.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    database_.bind(statement, parameters);
    database_.startClock(QueryLimits{});
    // Stepping under WriteAccess keeps the client rules off while the write runs.
    const Database::WriteAccess write(database_);
    const int code = sqlite3_step(statement);
    // Unlike execute(), a returned row counts as a failure here.
    if (code != SQLITE_DONE)
        database_.fail(code, QString());
}

void Database::beginTransaction()
{
    if (pg_)
        pg_->begin();
    else
        execute("BEGIN IMMEDIATE", {});
}

void Database::commitTransaction()
{
    if (pg_)
        pg_->commit();
    else
        execute("COMMIT", {});
}

void Database::rollbackTransaction()
{
    if (pg_) {
        pg_->rollback();
        return;
    }
    const WriteAccess write(*this);
    // The result is ignored, so a rollback with no open transaction does not throw.
    sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace kv::server
