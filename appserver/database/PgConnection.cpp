/*
 * Carries the server's PostgreSQL work over one libpq session. Client reads run in a read-only
 * transaction or savepoint under the reading role that is always rolled back. Server writes run as
 * named prepared statements, and the schema is created once per database and process. Parameters
 * travel as text, and every failure goes through fail, which words SQLSTATEs the server's way,
 * more specifically for client statements. A read streams rows one result at a time into a
 * PgCursor while RunningStatement publishes a cancel handle for other threads; a lost session is
 * reset at the next openCursor, execute or begin, forgetting every prepared name.
 */
#include "appserver/database/PgConnection.h"

#include "appserver/database/Database.h"
#include "appserver/database/PgCursor.h"
#include "appserver/database/PgDialect.h"
#include "appserver/database/Schema.h"

#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QSet>
#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace kv::server {
namespace {

// SQLite functions that the server's guard allows and PostgreSQL lacks, so a
// client text means the same on both engines.
constexpr const char* sqliteFunctions =
    "CREATE OR REPLACE FUNCTION ifnull(anyelement, anyelement) RETURNS anyelement"
    " LANGUAGE sql IMMUTABLE AS 'SELECT coalesce($1, $2)';"
    "CREATE OR REPLACE FUNCTION iif(boolean, anyelement, anyelement) RETURNS anyelement"
    " LANGUAGE sql IMMUTABLE AS 'SELECT CASE WHEN $1 THEN $2 ELSE $3 END';"
    "CREATE OR REPLACE FUNCTION instr(text, text) RETURNS integer"
    " LANGUAGE sql IMMUTABLE AS 'SELECT strpos($1, $2)';"
    "CREATE OR REPLACE FUNCTION unicode(text) RETURNS integer"
    " LANGUAGE sql IMMUTABLE AS 'SELECT ascii($1)';";

// Any number of schema writers may start together; one creates, the others wait.
constexpr const char* schemaLock = "SELECT pg_advisory_xact_lock(7310431)";

void ignoreNotice(void*, const char*) {}

// Every parameter is sent as text: Bool and integers as whole numbers (true as "1"), doubles
// through std::to_chars, whose shortest form reads back to the same value whatever the locale,
// anything else as UTF-8.
QByteArray parameterText(const Variant& value)
{
    switch (value.type()) {
    case VarType::Bool:
    case VarType::Int32:
    case VarType::Int64:
        return QByteArray::number(qlonglong(value.toInt64()));
    case VarType::Double: {
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
        return QByteArray(buffer, int(written.ptr - buffer));
    }
    default:
        return value.toString().toUtf8();
    }
}

// The texts of bound parameters, kept alive for the call that reads them.
struct BoundParameters {
    explicit BoundParameters(const std::vector<Variant>& parameters)
    {
        texts.reserve(parameters.size());
        for (const Variant& value : parameters) {
            // Empty and Null both become a null pointer, which libpq sends as SQL NULL.
            const bool null = value.type() == VarType::Empty || value.type() == VarType::Null;
            texts.push_back(null ? QByteArray() : parameterText(value));
            pointers.push_back(null ? nullptr : texts.back().constData());
        }
    }
    int count() const { return int(pointers.size()); }
    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
};

// A key already taken, worded as on SQLite ("UNIQUE constraint failed: T.A, T.B"),
// so a user reads the same message whichever engine the server runs on.
QString duplicateKeyMessage(const pg_result* result)
{
    // A detail such as "Key (id, line)=(1, 2) already exists." on table orders gives "UNIQUE
    // constraint failed: ORDERS.ID, ORDERS.LINE"; without a table name or that pattern the result
    // is empty and fail uses the primary message instead.
    const char* table = PQresultErrorField(result, PG_DIAG_TABLE_NAME);
    const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL);
    static const QRegularExpression keyColumns(QStringLiteral("^Key \\(([^)]*)\\)="));
    const QRegularExpressionMatch match = keyColumns.match(QString::fromUtf8(detail ? detail : ""));
    if (!table || !match.hasMatch())
        return {};
    const QString tableName = QString::fromUtf8(table).toUpper();
    QStringList columns;
    for (const QString& column : match.captured(1).split(QLatin1Char(',')))
        columns << tableName + QLatin1Char('.') + column.trimmed().toUpper();
    return QStringLiteral("UNIQUE constraint failed: ") + columns.join(QStringLiteral(", "));
}

QString primaryMessage(const pg_result* result, pg_conn* connection)
{
    // With no result (a send that failed) the connection's own error text is used; trimming drops
    // libpq's trailing newline.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(connection)).trimmed();
}

} // namespace

PgConnection::PgConnection(const QString& connectionInfo)
    : connection_(PQconnectdb(connectionInfo.toUtf8().constData()))
{
    if (PQstatus(connection_.get()) != CONNECTION_OK)
        throw DatabaseError(QStringLiteral("无法连接 PostgreSQL 数据库: %1")
                                .arg(QString::fromUtf8(PQerrorMessage(connection_.get())).trimmed()));
    PQsetNoticeProcessor(connection_.get(), &ignoreNotice, nullptr);
    // Texts are converted with toUtf8 and fromUtf8 throughout, so the session is set to UTF-8
    // before anything else runs.
    run("SET client_encoding = 'UTF8'");
}

PgConnection::~PgConnection() = default;

bool PgConnection::answers() noexcept
{
    // An empty query string makes one round trip that runs nothing; a session left inside a
    // transaction also counts as not answering.
    const PgResult answer(PQexec(connection_.get(), ""));
    return PQresultStatus(answer.get()) == PGRES_EMPTY_QUERY && reusable();
}

bool PgConnection::reusable() const noexcept
{
    return PQstatus(connection_.get()) == CONNECTION_OK && PQtransactionStatus(connection_.get()) == PQTRANS_IDLE;
}

void PgConnection::reconnectWhenLost()
{
    // A restarted database server: the next call connects again instead of
    // failing until this server object is dropped. Prepared statements died
    // with the old session.
    if (PQstatus(connection_.get()) != CONNECTION_BAD)
        return;
    // PQreset reconnects with the same settings. Both name maps are cleared even when it fails, as
    // the old session's prepared statements are gone either way.
    PQreset(connection_.get());
    prepared_.clear();
    reads_.clear();
    if (PQstatus(connection_.get()) != CONNECTION_OK)
        throw DatabaseError(QStringLiteral("无法连接 PostgreSQL 数据库: %1")
                                .arg(QString::fromUtf8(PQerrorMessage(connection_.get())).trimmed()));
    runIgnoringFailure("SET client_encoding = 'UTF8'");
}

PgResult PgConnection::run(const char* simpleStatements)
{
    // With several statements PQexec returns only the last result, or the failing one, which stops
    // those after it.
    PgResult result(PQexec(connection_.get(), simpleStatements));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result.get(), nullptr);
    return result;
}

void PgConnection::runIgnoringFailure(const char* simpleStatements)
{
    const PgResult ignored(PQexec(connection_.get(), simpleStatements));
}

void PgConnection::fail(const pg_result* result, const QueryLimits* limits)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code = state ? QByteArray(state) : QByteArray();
    // limits is passed only for client statements, so only they get these wordings. 57014 is
    // reported as the user's cancel while one is pending, otherwise as the time limit: 2500 ms
    // reads "2.5".
    if (limits && code == "57014" && cancelRequested_.load())
        throw DatabaseError(Database::cancelledMessage());
    if (limits && code == "57014")
        throw DatabaseError(QStringLiteral("查询超时: 超过 %1 秒").arg(limits->timeLimitMilliseconds / 1000.0));
    if (limits && (code == "25006" || code == "42501"))
        throw DatabaseError(QStringLiteral("拒绝执行: 客户端语句只能读取资料"));
    // A 23505 is reworded for every statement, server writes included.
    const QString duplicate = code == "23505" ? duplicateKeyMessage(result) : QString();
    throw DatabaseError(
        QStringLiteral("SQL 错误: %1").arg(duplicate.isEmpty() ? primaryMessage(result, connection_.get()) : duplicate));
}

void PgConnection::createTables()
{
    // Once per process and database: every server object opens a connection.
    static QMutex preparation;
    // Keyed by host:port/database, so later connections to a prepared database return at once; the
    // mutex makes other callers in this process wait for the first.
    static QSet<QByteArray> prepared;
    pg_conn* connection = connection_.get();
    const QByteArray database = QByteArray(PQhost(connection)) + ':' + PQport(connection) + '/' + PQdb(connection);
    QMutexLocker lock(&preparation);
    if (prepared.contains(database))
        return;
    // Client reads switch to the reading role with SET LOCAL ROLE, which needs the login role to
    // be a member, so a missing membership is refused here, before any read.
    const QByteArray membership = QByteArrayLiteral("SELECT pg_has_role(current_user, '") + readerRole
        + QByteArrayLiteral("', 'MEMBER')");
    const PgResult member(PQexec(connection, membership.constData()));
    if (PQresultStatus(member.get()) != PGRES_TUPLES_OK || QByteArray(PQgetvalue(member.get(), 0, 0)) != "t")
        throw DatabaseError(QStringLiteral("数据库角色 %1 不存在或登入角色不是其成员: 客户端语句须在只读角色下执行")
                                .arg(QLatin1String(readerRole)));
    run("BEGIN");
    auto rollbackUnlessCommitted = qScopeGuard([this] { rollback(); });
    try {
        // The advisory lock lasts until the transaction ends, so creators in other processes run
        // one after another.
        run(schemaLock);
        for (const TableDef& table : Schema::tables())
            run(PgDialect::createStatement(table).toUtf8().constData());
        run(sqliteFunctions);
        run(QByteArrayLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO ").append(readerRole).constData());
        run("COMMIT");
    } catch (const DatabaseError& error) {
        throw DatabaseError(QStringLiteral("无法建立资料表: %1").arg(error.message()));
    }
    rollbackUnlessCommitted.dismiss();
    // Recorded only after the commit, so a failed attempt is tried again by the next connection.
    prepared.insert(database);
}

// libpq takes no new command until every result of the previous one has been read.
void PgConnection::drain()
{
    // Each result still on its way is read and freed.
    while (const PgResult rest{PQgetResult(connection_.get())}) {
    }
}

class PgConnection::RunningStatement {
public:
    explicit RunningStatement(PgConnection& connection) : connection_(connection)
    {
        // With the mutex held, a cancel either finds this handle or stored its flag before, and is
        // then sent here; either way a statement started after the request is stopped.
        const std::lock_guard lock(connection_.cancelMutex_);
        connection_.runningCancel_.reset(PQgetCancel(connection_.connection_.get()));
        if (connection_.cancelRequested_.load())
            connection_.sendCancel();
    }
    ~RunningStatement()
    {
        const std::lock_guard lock(connection_.cancelMutex_);
        connection_.runningCancel_.reset();
    }
    RunningStatement(const RunningStatement&) = delete;
    RunningStatement& operator=(const RunningStatement&) = delete;

private:
    PgConnection& connection_;
};

void PgConnection::cancelClientStatement() noexcept
{
    // The flag is stored before locking, so a statement that has not yet published its handle
    // finds it in RunningStatement or at the check in openCursor.
    cancelRequested_.store(true);
    const std::lock_guard lock(cancelMutex_);
    sendCancel();
}

void PgConnection::clearCancel() noexcept
{
    cancelRequested_.store(false);
}

void PgConnection::sendCancel() noexcept
{
    // With no statement streaming nothing is sent and the flag alone stops the next one;
    // PQcancel's error text is not read, as the statement's own 57014 result reports the cancel.
    if (!runningCancel_)
        return;
    char ignored[256];
    PQcancel(runningCancel_.get(), ignored, sizeof ignored);
}

std::unique_ptr<ReadCursor> PgConnection::openCursor(const QString& statement, const QString& spelling,
                                                     const std::vector<Variant>& parameters, const QueryLimits& limits)
{
    // Inside the server's own transaction a savepoint keeps its writes; the
    // reading role holds no right to write either way.
    reconnectWhenLost();
    const bool nested = PQtransactionStatus(connection_.get()) != PQTRANS_IDLE;
    // Ends the read on every exit, taking the reading role and the time-out with
    // it; also when the read never began, which the ending then ignores.
    const auto endRead = qScopeGuard([this, nested] {
        // ROLLBACK TO SAVEPOINT also undoes the SET LOCAL role and time-out, leaving the outer
        // transaction and its writes as they were.
        runIgnoringFailure(nested ? "ROLLBACK TO SAVEPOINT kv_read; RELEASE SAVEPOINT kv_read" : "ROLLBACK");
    });
    // One round trip: the statements run in order and the first failure stops the rest.
    run(QByteArray(nested ? "SAVEPOINT kv_read" : "BEGIN READ ONLY")
            .append("; SET LOCAL ROLE ")
            .append(readerRole)
            .append("; SET LOCAL statement_timeout = ")
            .append(QByteArray::number(std::max(0, limits.timeLimitMilliseconds)))
            .constData());

    // A cancel requested before this point stops the call before the statement is sent.
    if (cancelRequested_.load())
        throw DatabaseError(Database::cancelledMessage());
    const BoundParameters bound(parameters);
    // Prepared statements belong to the session, not the transaction, so the closing rollback
    // keeps this one for later runs of the same text.
    const QByteArray name = preparedRead(statement.toUtf8(), limits);
    if (!PQsendQueryPrepared(connection_.get(), name.constData(), bound.count(), bound.pointers.data(), nullptr, nullptr,
                             0))
        fail(nullptr, &limits);
    // Single-row mode must be set right after the send, before the first PQgetResult, so that each
    // row arrives as its own result.
    PQsetSingleRowMode(connection_.get());
    const RunningStatement running(*this);

    std::unique_ptr<PgCursor> cursor;
    PgResult failure;
    const auto stop = [this] {
        if (const PgCancel cancel{PQgetCancel(connection_.get())}) {
            char ignored[256];
            PQcancel(cancel.get(), ignored, sizeof ignored);
        }
        drain();
    };
    // A throw while streaming (the byte cap) stops the statement before the read ends.
    auto stopOnThrow = qScopeGuard(stop);
    // Results come as one SINGLE_TUPLE per row, then a TUPLES_OK with no rows, then null. An error
    // result is kept and the loop reads on until null, so the connection is free again.
    while (PgResult row{PQgetResult(connection_.get())}) {
        const ExecStatusType status = PQresultStatus(row.get());
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            failure = std::move(row);
            continue;
        }
        // The first good result names the columns through PgDialect::resultName against the
        // client's spelling; a query with no rows gets its cursor from the final TUPLES_OK.
        if (!cursor && !failure) {
            QStringList names;
            for (int column = 0; column < PQnfields(row.get()); ++column)
                names << PgDialect::resultName(QString::fromUtf8(PQfname(row.get(), column)), spelling);
            cursor = std::make_unique<PgCursor>(limits, row.get(), names);
        }
        if (status != PGRES_SINGLE_TUPLE || failure)
            continue;
        // When append returns false the reading ends: the statement is cancelled on the server,
        // its remaining results drained, and the rows already appended returned.
        if (!cursor->append(row.get())) {
            stop();
            break;
        }
    }
    stopOnThrow.dismiss();
    // An error, even after some rows, throws and discards the cursor; a statement that produced no
    // result also fails.
    if (failure || !cursor)
        fail(failure.get(), &limits);
    // Locals are destroyed in reverse order, so running withdraws the cancel handle before endRead
    // ends the transaction.
    return cursor;
}

QByteArray PgConnection::preparedName(const QString& statement)
{
    const auto known = prepared_.constFind(statement);
    if (known != prepared_.constEnd())
        return known.value();
    // Names count the statements prepared in this session: the third distinct text becomes
    // kv_write_3, and as prepared_ is emptied on reconnect the numbering starts again with the new
    // session.
    const QByteArray name = QByteArrayLiteral("kv_write_") + QByteArray::number(prepared_.size() + 1);
    const PgResult result(PQprepare(connection_.get(), name.constData(), statement.toUtf8().constData(), 0, nullptr));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        fail(result.get(), nullptr);
    prepared_.insert(statement, name);
    return name;
}

QByteArray PgConnection::preparedRead(const QByteArray& text, const QueryLimits& limits)
{
    // A linear search over at most keptReads entries; a hit moves to the front, so the back holds
    // the read run longest ago.
    const auto known = std::find_if(reads_.begin(), reads_.end(), [&text](const PreparedRead& read) { return read.text == text; });
    if (known != reads_.end()) {
        PreparedRead read = std::move(*known);
        reads_.erase(known);
        reads_.push_front(std::move(read));
        return reads_.front().name;
    }
    // When full, the back entry is deallocated before the new text is prepared: with 32 kept, the
    // 33rd new text replaces the oldest.
    if (reads_.size() >= keptReads) {
        runIgnoringFailure(QByteArrayLiteral("DEALLOCATE ").append(reads_.back().name).constData());
        reads_.pop_back();
    }
    const QByteArray name = QByteArrayLiteral("kv_read_") + QByteArray::number(++readsPrepared_);
    const PgResult result(PQprepare(connection_.get(), name.constData(), text.constData(), 0, nullptr));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        fail(result.get(), &limits);
    reads_.push_front({text, name});
    return name;
}

int PgConnection::execute(const QString& statement, const std::vector<Variant>& parameters)
{
    reconnectWhenLost();
    const QByteArray name = preparedName(statement);
    const BoundParameters bound(parameters);
    const PgResult result(
        PQexecPrepared(connection_.get(), name.constData(), bound.count(), bound.pointers.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result.get(), nullptr);
    // PQcmdTuples is empty for commands that report no row count, which atoi reads as 0.
    return std::atoi(PQcmdTuples(result.get()));
}

void PgConnection::begin()
{
    reconnectWhenLost();
    run("BEGIN");
}
void PgConnection::commit() { run("COMMIT"); }
// Failure is ignored so it can run from scope guards such as the one in createTables.
void PgConnection::rollback() { runIgnoringFailure("ROLLBACK"); }

} // namespace kv::server
