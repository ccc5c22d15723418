/*
 * Serves named providers, looked up case-insensitively, each with a planner and an optional
 * applier. A fetch with cursor id 0 asks the planner for a plan, opens or adopts its cursor and
 * stores it under a new id. Later fetches with that id continue the same cursor. Each packet is
 * [next id or 0, field definitions, row table, total delivered or -1], and a cursor is erased once
 * finished or when a read fails. `recordCount` plans again and counts, and `apply` feeds each row
 * of a change set to the applier, returning the errors.
 */
#include "appserver/objects/ProviderHost.h"

#include "platform/automation/ProviderProtocol.h"

namespace kv::server {
namespace {

// Reaching this limit makes `fetch` drop the lowest-numbered cursor before opening another, so at
// most this many stay open.
constexpr std::size_t maximumOpenCursors = 16;

// Only integer and number columns are read as such; every other column kind, dates included, is
// read as text.
CellKind cellKind(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return CellKind::Integer;
    case ColumnKind::Number: return CellKind::Number;
    default: return CellKind::Text;
    }
}

// A non-array gives an empty list; elements follow the array's own bounds, whatever its low bound
// is.
QStringList textsOf(const Variant& array)
{
    QStringList texts;
    if (!array.isArray())
        return texts;
    for (int index = array.lowBound(); index <= array.highBound(); ++index)
        texts << array.at(index).toString();
    return texts;
}

std::vector<Variant> valuesOf(const Variant& array)
{
    if (!array.isArray())
        return {};
    return std::vector<Variant>(array.arrayElements().begin(), array.arrayElements().end());
}

} // namespace

// Returns null when the field is not named, or when the value list is shorter than the field list,
// for example a change that carries no old values.
const Variant* ProviderChange::oldValue(const QString& field) const
{
    const qsizetype index = fields.indexOf(field, Qt::CaseInsensitive);
    return index >= 0 && std::size_t(index) < oldValues.size() ? &oldValues[index] : nullptr;
}

const Variant* ProviderChange::newValue(const QString& field) const
{
    const qsizetype index = fields.indexOf(field, Qt::CaseInsensitive);
    return index >= 0 && std::size_t(index) < newValues.size() ? &newValues[index] : nullptr;
}

ProviderHost::ProviderHost(Database& database) : database_(database) {}
ProviderHost::~ProviderHost() = default;

// A second registration under the same name, in any letter case, replaces the first.
void ProviderHost::addProvider(const QString& name, Planner planner, Applier applier)
{
    providers_.insert(name.toLower(), Provider{std::move(planner), std::move(applier)});
}

bool ProviderHost::hasProvider(const QString& name) const
{
    return providers_.contains(name.toLower());
}

const ProviderHost::Provider& ProviderHost::provider(const QString& name) const
{
    const auto found = providers_.constFind(name.toLower());
    if (found == providers_.constEnd())
        throw AutomationError(QStringLiteral("Provider not found: %1").arg(name));
    return found.value();
}

Variant ProviderHost::fieldDefinitions(const std::vector<FieldDef>& fields)
{
    Variant definitions = Variant::createArray2D(0, int(fields.size()) - 1, 0, 3);
    for (int row = 0; row < int(fields.size()); ++row) {
        definitions.at(row, 0) = fields[row].name;
        definitions.at(row, 1) = QString::fromLatin1(Schema::providerType(fields[row].kind));
        definitions.at(row, 2) = fields[row].size;
        definitions.at(row, 3) = fields[row].label;
    }
    return definitions;
}

// Names missing from the table are skipped, so the result can be shorter than `columns`.
std::vector<FieldDef> ProviderHost::fieldsOf(const TableDef& table, const QStringList& columns)
{
    std::vector<FieldDef> fields;
    for (const QString& name : columns) {
        const ColumnDef* column = table.column(name);
        if (column)
            fields.push_back({QLatin1String(column->name), QString::fromUtf8(column->label), column->kind, column->size});
    }
    return fields;
}

QueryLimits ProviderHost::limitsFor(const QStringList& readableTables) const
{
    QueryLimits narrowed = limits;
    narrowed.readableTables = readableTables;
    return narrowed;
}

Variant ProviderHost::fetch(const QString& name, int packetSize, std::int64_t cursorId, const Variant& param)
{
    // A cursor id of 0 starts a new request; any other id continues an open cursor.
    if (cursorId == 0) {
        ProviderPlan plan = provider(name).planner(param);
        OpenCursor open;
        open.provider = name.toLower();
        // A cursor the planner already opened is used as is; otherwise the statement is opened
        // under the host's limits narrowed to the plan's tables.
        open.cursor = plan.preparedCursor ? std::move(plan.preparedCursor)
                                          : database_.openCursor(plan.sql, plan.parameters, limitsFor(plan.readableTables));
        for (const FieldDef& field : plan.fields)
            open.kinds.push_back(cellKind(field.kind));
        open.fields = std::move(plan.fields);
        // Cursor ids only increase and std::map orders by id, so `begin()` is the oldest cursor.
        // Evicting before the insert keeps the count at or below the limit afterwards.
        while (cursors_.size() >= maximumOpenCursors)
            cursors_.erase(cursors_.begin());   // the oldest cursor is the one a client forgot
        cursorId = nextCursorId_++;
        auto inserted = cursors_.emplace(cursorId, std::move(open));
        return nextPacket(cursorId, inserted.first->second, packetSize);
    }
    const auto found = cursors_.find(cursorId);
    // The id must belong to the provider named in this call, compared in lower case.
    if (found == cursors_.end() || found->second.provider != name.toLower())
        throw AutomationError(QStringLiteral("Cursor %1 of provider %2 is not open").arg(cursorId).arg(name));
    return nextPacket(cursorId, found->second, packetSize);
}

Variant ProviderHost::nextPacket(std::int64_t cursorId, OpenCursor& open, int packetSize)
{
    const int columns = int(open.fields.size());
    // Rows are read in compact chunks of known size; each cell becomes a
    // Variant once, in its place in the packet.
    constexpr std::int64_t chunkRows = 8192;
    std::vector<std::vector<ReadCursor::Cell>> chunks;
    std::vector<QString> texts;
    std::int64_t rows = 0;
    try {
        // A packet size of 0 or less reads to the end. For size 20000, the chunks ask for 8192,
        // 8192 and then 3616 rows.
        while (!open.cursor->atEnd() && (packetSize <= 0 || rows < packetSize)) {
            const std::int64_t wanted = packetSize > 0 ? std::min<std::int64_t>(chunkRows, packetSize - rows) : chunkRows;
            // The first chunk reuses the room of the last packet's: a fresh one
            // would be new pages, zeroed by the kernel, for every packet.
            std::vector<ReadCursor::Cell>& chunk =
                chunks.empty() ? chunks.emplace_back(std::move(open.spareChunk)) : chunks.emplace_back();
            chunk.clear();
            chunk.reserve(std::size_t(wanted) * std::size_t(columns));
            // `fetchCells` returns the rows it read. Text cells hold an index into `texts`, which
            // is shared by every chunk of this packet.
            rows += open.cursor->fetchCells(wanted, open.kinds, chunk, texts);
        }
    } catch (...) {
        cursors_.erase(cursorId);
        throw;
    }
    // Checked after reading: a statement whose column count differs from the declared fields would
    // misplace every cell, so the cursor is dropped and an error raised.
    if (open.cursor->columnCount() != columns) {
        cursors_.erase(cursorId);
        throw AutomationError(QStringLiteral("Provider field list does not match its statement"));
    }
    const bool finished = open.cursor->atEnd();
    open.delivered += rows;

    Variant packet = Variant::createArray(0, 3);
    // 0 tells the client that no more packets follow.
    packet.at(0) = finished ? std::int64_t(0) : cursorId;
    packet.at(1) = fieldDefinitions(open.fields);
    // With no rows read, element 2 of the packet is left unset.
    if (rows > 0) {
        Variant table = Variant::createArray2D(0, int(rows) - 1, 0, columns - 1);
        // Elements are stored row-major and contiguously: set the cells in one pass.
        Variant* target = &table.at(0, 0);
        for (std::vector<ReadCursor::Cell>& chunk : chunks) {
            for (const ReadCursor::Cell& cell : chunk) {
                switch (cell.kind) {
                case ReadCursor::Cell::Null: *target = Variant::null(); break;
                case ReadCursor::Cell::Text: *target = texts[cell.text]; break;
                case ReadCursor::Cell::Number: *target = cell.number; break;
                case ReadCursor::Cell::Integer:
                    // Integers that fit in 32 bits become int; larger ones stay 64-bit.
                    if (cell.integer >= INT32_MIN && cell.integer <= INT32_MAX)
                        *target = int(cell.integer);
                    else
                        *target = cell.integer;
                    break;
                }
                ++target;
            }
            // Its cells are in the packet now; the first keeps its room for the next packet.
            if (&chunk == &chunks.front())
                chunk.clear();
            else
                std::vector<ReadCursor::Cell>().swap(chunk);
        }
        packet.at(2) = std::move(table);
    }
    // The spare room is kept only while the cursor stays open; a finished cursor is erased just
    // below.
    if (!chunks.empty() && !finished)
        open.spareChunk = std::move(chunks.front());
    // Packets of 100, 100 and 50 rows give -1, -1 and then 250.
    packet.at(3) = finished ? open.delivered : std::int64_t(-1);
    if (finished)
        cursors_.erase(cursorId);
    return packet;
}

// An unknown id, or one belonging to another provider, is ignored.
void ProviderHost::close(const QString& name, std::int64_t cursorId)
{
    const auto found = cursors_.find(cursorId);
    if (found != cursors_.end() && found->second.provider == name.toLower())
        cursors_.erase(found);
}

std::int64_t ProviderHost::recordCount(const QString& name, const Variant& param)
{
    // The planner runs again. A cursor it prepares is released unused, because only the count is
    // needed.
    ProviderPlan plan = provider(name).planner(param);
    plan.preparedCursor.reset();
    if (plan.knownCount)
        return *plan.knownCount;
    // The newline before the closing parenthesis keeps a line comment at the end of the statement
    // from hiding it.
    const QueryResult result = database_.query(QStringLiteral("SELECT COUNT(*) FROM (%1\n) COUNTED").arg(plan.sql),
                                               plan.parameters, limitsFor(plan.readableTables));
    return result.rows.empty() ? 0 : result.rows[0][0].toInt64();
}

// Each row of the two-dimensional delta holds the kind, field names, old values and new values in
// four consecutive columns from the second dimension's low bound.
Variant ProviderHost::apply(const QString& name, const Variant& delta, int maxErrors)
{
    const Provider& target = provider(name);
    std::vector<std::pair<int, QString>> errors;
    if (delta.isArray() && delta.dimensionCount() == 2) {
        for (int row = delta.lowBound(1); row <= delta.highBound(1); ++row) {
            // A negative `maxErrors` means no limit. Otherwise work stops once the errors exceed
            // it: with 2, the third error ends the loop.
            if (maxErrors >= 0 && int(errors.size()) > maxErrors)
                break;
            ProviderChange change;
            change.kind = delta.at(row, delta.lowBound(2)).toString().toUpper();
            change.fields = textsOf(delta.at(row, delta.lowBound(2) + 1));
            change.oldValues = valuesOf(delta.at(row, delta.lowBound(2) + 2));
            change.newValues = valuesOf(delta.at(row, delta.lowBound(2) + 3));
            try {
                // A provider without an applier refuses every change as a per-row error rather
                // than failing the whole call.
                if (!target.applier)
                    throw AutomationError(QStringLiteral("提供者 %1 不接受修改").arg(name));
                target.applier(change);
            } catch (const AutomationError& error) {
                // Only AutomationError is collected; any other exception leaves `apply`
                // immediately.
                errors.emplace_back(row, error.message());
            }
        }
    }
    // Each error row holds the delta row number in the delta's own bounds and the message.
    Variant errorTable = Variant::createArray2D(0, int(errors.size()) - 1, 0, 1);
    for (int index = 0; index < int(errors.size()); ++index) {
        errorTable.at(index, 0) = errors[index].first;
        errorTable.at(index, 1) = errors[index].second;
    }
    // [number of errors, error table].
    return Variant::arrayOf({Variant(int(errors.size())), errorTable});
}

} // namespace kv::server
