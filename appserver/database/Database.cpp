#include "appserver/database/Database.h"

#include "appserver/database/Schema.h"
#include "appserver/database/SqlText.h"

#include <sqlite3.h>

#include <cstring>

namespace kv::server {
namespace {

constexpr int progressStepInstructions = 4000;
constexpr int maximumValueBytes = 16 * 1024 * 1024;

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
    return table && sqlite3_strnicmp(table, "sqlite_", 7) == 0;
}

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

ReadCursor::ReadCursor(Database& database, sqlite3_stmt* statement, QueryLimits limits)
    : database_(database), statement_(statement), limits_(limits)
{
    const int columns = sqlite3_column_count(statement_);
    textSlots_.resize(std::size_t(columns) * textSlotsPerColumn);
}

const QString& ReadCursor::sharedText(int column, const char* bytes, int length)
{
    return sharedSlot(column, bytes, length).text;
}

ReadCursor::TextSlot& ReadCursor::sharedSlot(int column, const char* bytes, int length)
{
    // The slot is chosen by the length and the first and last eight bytes: cheap
    // for long texts, and a collision only costs a decode.
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::memcpy(&head, bytes, std::size_t(std::min(length, 8)));
    if (length > 8)
        std::memcpy(&tail, bytes + length - 8, 8);
    std::uint64_t hash = (std::uint64_t(length) + 1) * 0x9E3779B97F4A7C15ull;
    hash ^= head * 0xC2B2AE3D27D4EB4Full;
    hash ^= (tail + (hash >> 31)) * 0x165667B19E3779F9ull;
    hash ^= hash >> 29;
    TextSlot& slot = textSlots_[std::size_t(column) * textSlotsPerColumn + std::size_t(hash % textSlotsPerColumn)];
    const bool same = slot.bytes.size() == length && !slot.text.isNull()
        && std::memcmp(slot.bytes.constData(), bytes, std::size_t(length)) == 0;
    if (!same) {
        slot.bytes = QByteArray(bytes, length);
        slot.text = QString::fromUtf8(bytes, length);
        if (slot.text.isNull())
            slot.text = QLatin1String("");
        slot.generation = 0;
    }
    return slot;
}

std::int64_t ReadCursor::step()
{
    if (rowsRead_ >= limits_.rowCap) {
        truncated_ = true;
        atEnd_ = true;
        return 0;
    }
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return 1;
    atEnd_ = true;
    if (code != SQLITE_DONE)
        database_.fail(code, QString());
    return 0;
}

std::int64_t ReadCursor::fetchCells(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Cell>& cells,
                                    std::vector<QString>& texts)
{
    if (atEnd_)
        return 0;
    if (texts.empty())
        ++packetGeneration_;
    const int columns = columnCount();
    database_.startClock(limits_);
    std::int64_t rowsThisPacket = 0;
    while ((maxRows <= 0 || rowsThisPacket < maxRows) && step()) {
        for (int column = 0; column < columns; ++column) {
            Cell& cell = cells.emplace_back();
            const CellKind kind = column < int(kinds.size()) ? kinds[column] : CellKind::Dynamic;
            const int storedType = kind == CellKind::Text ? SQLITE_TEXT : sqlite3_column_type(statement_, column);
            if (storedType == SQLITE_NULL) {
                cell.kind = Cell::Null;
            } else if (kind == CellKind::Number || (kind == CellKind::Dynamic && storedType == SQLITE_FLOAT)) {
                cell.kind = Cell::Number;
                cell.number = sqlite3_column_double(statement_, column);
            } else if (kind == CellKind::Integer || (kind == CellKind::Dynamic && storedType == SQLITE_INTEGER)) {
                cell.kind = Cell::Integer;
                cell.integer = sqlite3_column_int64(statement_, column);
            } else {
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
                if (!bytes) {
                    cell.kind = Cell::Null;
                    continue;
                }
                const int length = sqlite3_column_bytes(statement_, column);
                bytesRead_ += length;
                TextSlot& slot = sharedSlot(column, bytes, length);
                if (slot.generation != packetGeneration_) {
                    slot.generation = packetGeneration_;
                    slot.packetIndex = std::uint32_t(texts.size());
                    texts.push_back(slot.text);
                }
                cell.kind = Cell::Text;
                cell.text = slot.packetIndex;
            }
        }
        countBytes(columns);
        ++rowsRead_;
        ++rowsThisPacket;
    }
    return rowsThisPacket;
}

void ReadCursor::countBytes(int columns)
{
    // Texts were counted as they were read; every cell costs at least a number's room.
    bytesRead_ += 8 * columns;
    if (bytesRead_ > limits_.byteCap) {
        atEnd_ = true;
        throw DatabaseError(QStringLiteral("查询结果过大: 超过 %1 MB, 请缩小查询条件").arg(limits_.byteCap / (1024 * 1024)));
    }
}

ReadCursor::~ReadCursor()
{
    sqlite3_finalize(statement_);
}

int ReadCursor::columnCount() const
{
    return sqlite3_column_count(statement_);
}

QString ReadCursor::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(statement_, column));
}

std::int64_t ReadCursor::fetch(std::int64_t maxRows, const std::vector<CellKind>& kinds, std::vector<Variant>& cells)
{
    if (atEnd_)
        return 0;
    const int columns = columnCount();
    database_.startClock(limits_);
    std::int64_t rowsThisPacket = 0;
    while (maxRows <= 0 || rowsThisPacket < maxRows) {
        if (rowsRead_ >= limits_.rowCap) {
            truncated_ = true;
            atEnd_ = true;
            break;
        }
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_DONE) {
            atEnd_ = true;
            break;
        }
        if (code != SQLITE_ROW) {
            atEnd_ = true;
            database_.fail(code, QString());
        }
        for (int column = 0; column < columns; ++column) {
            const CellKind kind = column < int(kinds.size()) ? kinds[column] : CellKind::Dynamic;
            if (kind == CellKind::Text) {
                // A declared text column needs no type query: NULL is the only value without text.
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
                if (bytes) {
                    const int length = sqlite3_column_bytes(statement_, column);
                    bytesRead_ += length;
                    cells.emplace_back(sharedText(column, bytes, length));
                } else {
                    cells.push_back(Variant::null());
                }
                continue;
            }
            const int storedType = sqlite3_column_type(statement_, column);
            if (storedType == SQLITE_NULL) {
                cells.push_back(Variant::null());
                continue;
            }
            if (kind == CellKind::Number || (kind == CellKind::Dynamic && storedType == SQLITE_FLOAT)) {
                cells.emplace_back(sqlite3_column_double(statement_, column));
            } else if (kind == CellKind::Integer || (kind == CellKind::Dynamic && storedType == SQLITE_INTEGER)) {
                const sqlite3_int64 value = sqlite3_column_int64(statement_, column);
                if (value >= INT32_MIN && value <= INT32_MAX)
                    cells.emplace_back(int(value));
                else
                    cells.emplace_back(std::int64_t(value));
            } else {
                const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
                const int length = sqlite3_column_bytes(statement_, column);
                bytesRead_ += length;
                cells.emplace_back(sharedText(column, bytes, length));
            }
        }
        countBytes(columns);
        ++rowsRead_;
        ++rowsThisPacket;
    }
    return rowsThisPacket;
}

// ---------------------------------------------------------------------------

Database::Database(const QString& filePath) : filePath_(filePath)
{
    const int code = sqlite3_open_v2(filePath.toUtf8().constData(), &connection_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const QString message = connection_ ? QString::fromUtf8(sqlite3_errmsg(connection_)) : QString();
        sqlite3_close(connection_);
        connection_ = nullptr;
        throw DatabaseError(QStringLiteral("无法打开数据库 %1: %2").arg(filePath, message));
    }
    sqlite3_busy_timeout(connection_, 10'000);
    sqlite3_limit(connection_, SQLITE_LIMIT_LENGTH, maximumValueBytes);
    sqlite3_exec(connection_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(connection_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_set_authorizer(connection_, &Database::authorize, this);
    sqlite3_progress_handler(connection_, progressStepInstructions, &Database::checkDeadline, this);
    createTables();
}

Database::~Database()
{
    sqlite3_close_v2(connection_);
}

void Database::createTables()
{
    access_ = Access::Write;
    for (const TableDef& table : Schema::tables()) {
        const QByteArray statement = table.createStatement().toUtf8();
        char* message = nullptr;
        if (sqlite3_exec(connection_, statement.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const QString text = QString::fromUtf8(message);
            sqlite3_free(message);
            access_ = Access::ReadOnly;
            throw DatabaseError(QStringLiteral("无法建立资料表 %1: %2").arg(QLatin1String(table.name), text));
        }
    }
    access_ = Access::ReadOnly;
}

int Database::authorize(void* self, int action, const char* first, const char* second, const char*, const char*)
{
    auto* database = static_cast<Database*>(self);
    if (database->access_ == Access::Write)
        return SQLITE_OK;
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
    if (database->timeLimitMilliseconds_ > 0 && std::chrono::steady_clock::now() > database->deadline_) {
        database->refusal_ = QStringLiteral("查询超时: 超过 %1 秒").arg(database->timeLimitMilliseconds_ / 1000.0);
        return 1;
    }
    return 0;
}

void Database::startClock(const QueryLimits& limits)
{
    timeLimitMilliseconds_ = limits.timeLimitMilliseconds;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeLimitMilliseconds);
    refusal_.clear();
}

void Database::fail(int code, const QString& context)
{
    QString message = refusal_;
    if (message.isEmpty())
        message = QStringLiteral("SQL 错误: %1").arg(QString::fromUtf8(sqlite3_errmsg(connection_)));
    refusal_.clear();
    Q_UNUSED(code);
    if (!context.isEmpty())
        message += QStringLiteral(" [%1]").arg(context);
    throw DatabaseError(message);
}

void Database::bind(sqlite3_stmt* statement, const std::vector<Variant>& parameters)
{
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
            sqlite3_bind_int64(statement, position, value.toInt64());
            break;
        case VarType::Double:
            sqlite3_bind_double(statement, position, value.toDouble());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

sqlite3_stmt* Database::prepareClient(const QString& clientSql, const std::vector<Variant>& parameters,
                                      const QueryLimits& limits)
{
    const QByteArray text = SqlText::translate(clientSql).toUtf8();
    access_ = Access::ReadOnly;
    startClock(limits);
    readableTables_ = limits.readableTables;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v3(connection_, text.constData(), int(text.size()), 0, &statement, &tail);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(code, QString());
    }
    if (!statement)
        throw DatabaseError(emptyStatement());
    if (tail && !isOnlyWhitespaceOrSemicolons(tail)) {
        // Whatever follows must not be a second statement (comments alone are fine).
        sqlite3_stmt* second = nullptr;
        const int secondCode = sqlite3_prepare_v3(connection_, tail, -1, 0, &second, nullptr);
        const bool another = secondCode != SQLITE_OK || second != nullptr;
        sqlite3_finalize(second);
        refusal_.clear();
        if (another) {
            sqlite3_finalize(statement);
            throw DatabaseError(refusedSeveral());
        }
    }
    if (!sqlite3_stmt_readonly(statement)) {
        sqlite3_finalize(statement);
        throw DatabaseError(refusedWrite());
    }
    bind(statement, parameters);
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
    for (std::size_t start = 0; start + columns <= cells.size() && columns > 0; start += columns)
        result.rows.emplace_back(cells.begin() + start, cells.begin() + start + columns);
    return result;
}

QStringList Database::schemaStatements()
{
    access_ = Access::Write;
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(connection_, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name",
                                        -1, &statement, nullptr);
    access_ = Access::ReadOnly;
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(code, QString());
    }
    QStringList statements;
    while (sqlite3_step(statement) == SQLITE_ROW)
        statements << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return statements;
}

QStringList Database::tablesReadBy(const QString& serverSql)
{
    QStringList tables;
    tablesRead_ = &tables;
    access_ = Access::ReadOnly;
    const QByteArray text = SqlText::translate(serverSql).toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(connection_, text.constData(), int(text.size()), 0, &statement, nullptr);
    sqlite3_finalize(statement);
    tablesRead_ = nullptr;
    if (code != SQLITE_OK)
        fail(code, serverSql);
    tables.sort();
    return tables;
}

std::unique_ptr<ReadCursor> Database::openCursor(const QString& clientSql, const std::vector<Variant>& parameters,
                                                 const QueryLimits& limits)
{
    sqlite3_stmt* statement = prepareClient(clientSql, parameters, limits);
    return std::unique_ptr<ReadCursor>(new ReadCursor(*this, statement, limits));
}

int Database::execute(const char* serverStatement, const std::vector<Variant>& parameters)
{
    access_ = Access::Write;
    startClock(QueryLimits{});
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v3(connection_, serverStatement, -1, 0, &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        access_ = Access::ReadOnly;
        fail(code, QString());
    }
    bind(statement, parameters);
    code = sqlite3_step(statement);
    sqlite3_finalize(statement);
    access_ = Access::ReadOnly;
    if (code != SQLITE_DONE && code != SQLITE_ROW)
        fail(code, QString());
    return sqlite3_changes(connection_);
}

std::unique_ptr<WriteStatement> Database::prepareWrite(const QString& serverStatement)
{
    const QByteArray text = serverStatement.toUtf8();
    access_ = Access::Write;
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(connection_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                        &statement, nullptr);
    access_ = Access::ReadOnly;
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(code, serverStatement);
    }
    return std::unique_ptr<WriteStatement>(new WriteStatement(*this, statement));
}

WriteStatement::~WriteStatement()
{
    sqlite3_finalize(statement_);
}

void WriteStatement::run(const std::vector<Variant>& parameters)
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    database_.bind(statement_, parameters);
    database_.startClock(QueryLimits{});
    database_.access_ = Database::Access::Write;
    const int code = sqlite3_step(statement_);
    database_.access_ = Database::Access::ReadOnly;
    if (code != SQLITE_DONE)
        database_.fail(code, QString());
}

void Database::beginTransaction() { execute("BEGIN IMMEDIATE", {}); }
void Database::commitTransaction() { execute("COMMIT", {}); }
void Database::rollbackTransaction()
{
    access_ = Access::Write;
    sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
    access_ = Access::ReadOnly;
}

} // namespace kv::server
