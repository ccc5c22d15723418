/*
 * Answers validator calls from clients. CheckValue and QueryData pick a fixed read by table and
 * key from a built-in list, bind chosen elements of the client's params, and write either the
 * first row or every row into the result argument. QueryMaxSeq builds a maximum query from
 * schema-checked table and column names and writes back the next sequence number.
 */
#include "ValidatorService.h"

#include "ServiceValues.h"
#include "appserver/database/Schema.h"
#include "platform/automation/AutomationError.h"


namespace kvshell {
namespace {

// One read of the validator. `parameters` says which element of the client's
// params goes to each "?" of the statement, in order.
struct PairQuery {
    // Matched case-insensitively after trimming.
    const char* table;
    // Matched exactly after trimming, e.g. "01".
    const char* key;
    const char* statement;
    // An index may repeat: the F2LINK read binds element 0 three times.
    std::vector<int> parameters;
    // True: every row is answered as a list of row arrays; false: only the first row.
    bool list;
};

const std::vector<PairQuery>& pairQueries()
{
    // The first matching entry is used, so each table/key pair must appear once. In the F2LINK
    // read, "CMSMF-01" matches LK001 "CMSMF-01" or "CMSMF" (instr finds the hyphen at 6, so substr
    // takes 5 characters), longest first; a text without a hyphen compares with itself twice. In
    // ADMMD, for each MD002 the first value prefers a CHS or CHT row and the second prefers other
    // languages, each falling back to any MD004.
    static const std::vector<PairQuery> queries{
        {"ADMMB", "06",
         "SELECT MB002,MB003,MB004,MB005,MB006,MB007,MB008,MB009,MB010,MB011,MB012 FROM ADMMB WHERE MB001=?", {0},
         false},
        {"CMSMF", "01", "SELECT MF001,MF003,MF004,MF005,MF006,MF002 FROM CMSMF WHERE MF001=?", {0}, false},
        {"INVMB", "01", "SELECT MB001,MB002,MB003,MB004 FROM INVMB WHERE MB001=?", {0}, false},
        {"CMSMW", "01", "SELECT MW001,MW002 FROM CMSMW WHERE MW001=?", {0}, false},
        {"DOCUS", "01",
         "SELECT NCONDITION,CREATE_DATE,VCONDITION,ActivePage FROM DOCUS "
         "WHERE NCONDITION=? AND CREATOR=? AND PROGRAMME=?", {0, 1, 2}, false},
        // A field's lookup reference names "KEY-PART"; an entry of the whole text
        // wins over one of its first part.
        {"F2LINK", "01",
         "SELECT LK001,LK002,LK003,LK004,LK005 FROM F2LINK "
         "WHERE LK001=? OR LK001=substr(?,1,instr(?||'-','-')-1) ORDER BY length(LK001) DESC", {0, 0, 0}, false},
        {"NUMFD", "01", "SELECT FD002,FD003,FD004 FROM NUMFD WHERE FD001=? ORDER BY FD002", {0}, true},
        {"ADMMD", "03",
         "SELECT MD002,"
         " COALESCE(MAX(CASE WHEN MD003 IN ('CHS','CHT') THEN MD004 END), MAX(MD004)),"
         " COALESCE(MAX(CASE WHEN MD003 NOT IN ('CHS','CHT') THEN MD004 END), MAX(MD004))"
         " FROM ADMMD WHERE MD001=? GROUP BY MD002 ORDER BY MD002", {0}, true},
    };
    return queries;
}

const PairQuery& pairQuery(const QString& table, const QString& key)
{
    for (const PairQuery& query : pairQueries())
        if (table.trimmed().compare(QLatin1String(query.table), Qt::CaseInsensitive) == 0
            && key.trimmed() == QLatin1String(query.key))
            return query;
    // An unknown pair raises rather than answering not found, so CheckValue does not return false
    // for it.
    throw kv::AutomationError(QStringLiteral("校验器不认识 %1/%2").arg(table, key));
}

kv::Variant rowArray(const std::vector<kv::Variant>& row)
{
    // Each cell passes through ServiceValues::cell, so a NULL column arrives as empty text in the
    // one-dimensional row array.
    std::vector<kv::Variant> cells;
    for (const kv::Variant& value : row)
        cells.push_back(ServiceValues::cell(value));
    return kv::Variant::arrayOf(cells);
}

// "A,B," -> A, B: each name is ended by a comma; text after the last comma is ignored.
QStringList namesEndedByCommas(const QString& list)
{
    // "A,B," splits into A, B and an empty last part that removeLast drops; for "A,B" it drops B,
    // and an empty text gives no names.
    QStringList names = list.split(QLatin1Char(','));
    names.removeLast();
    for (QString& name : names)
        name = name.trimmed();
    return names;
}

const kv::server::ColumnDef& knownColumn(const kv::server::TableDef& table, const QString& name)
{
    // Names are checked against the schema before being spliced into SQL text, since identifiers
    // cannot be bound parameters.
    const kv::server::ColumnDef* column = table.column(name);
    if (!column)
        throw kv::AutomationError(QStringLiteral("资料表 %1 没有字段 %2").arg(QLatin1String(table.name), name));
    return *column;
}

} // namespace

ValidatorService::ValidatorService(std::shared_ptr<ServiceDatabase> database)
    : DispatchObject(QStringLiteral("TesselWorkCenter.Validator"))
    , database_(std::move(database))
{
    addMethod(QStringLiteral("CheckValue"), [this](std::vector<kv::Variant>& arguments) { return CheckValue(arguments); });
    addMethod(QStringLiteral("QueryData"), [this](std::vector<kv::Variant>& arguments) { return QueryData(arguments); });
    addMethod(QStringLiteral("QueryMaxSeq"), [this](std::vector<kv::Variant>& arguments) { return QueryMaxSeq(arguments); });
    // Both properties just store and return whatever value a client sets.
    addProperty(QStringLiteral("ProductID"), [this] { return productId_; },
                [this](const kv::Variant& value) { productId_ = value; });
    addProperty(QStringLiteral("BaseLimited"), [this] { return baseLimited_; },
                [this](const kv::Variant& value) { baseLimited_ = value; });
}

ValidatorService::Answer ValidatorService::read(const QString& table, const QString& key, const kv::Variant& params,
                                                kv::Variant& result, bool* isList)
{
    // Raises for an unknown pair before any database access.
    const PairQuery& query = pairQuery(table, key);
    std::vector<kv::Variant> bound;
    for (const int index : query.parameters)
        bound.emplace_back(ServiceValues::elementText(params, std::size_t(index)).trimmed());
    const kv::server::QueryResult rows = database_->get().query(QString::fromLatin1(query.statement), bound);
    *isList = query.list;
    if (!query.list) {
        // A single-row read answers only the first row, or Empty when none matched.
        result = rows.rows.empty() ? kv::Variant() : rowArray(rows.rows.front());
        return rows.rows.empty() ? Answer::NotFound : Answer::Found;
    }
    std::vector<kv::Variant> list;
    for (const auto& row : rows.rows)
        list.push_back(rowArray(row));
    // An empty list is an array with bounds 0..-1 rather than Empty, so the client still receives
    // an array.
    result = list.empty() ? kv::Variant::createArray(0, -1) : kv::Variant::arrayOf(list);
    return list.empty() ? Answer::NotFound : Answer::Found;
}

// CheckValue(table, key, database, params, var result)
kv::Variant ValidatorService::CheckValue(std::vector<kv::Variant>& arguments)
{
    arguments.resize(std::max<std::size_t>(arguments.size(), 5));
    bool isList = false;
    // True only when a row was found; the row or list is left in arguments[4].
    return read(ServiceValues::text(arguments[0]), ServiceValues::text(arguments[1]), arguments[3], arguments[4], &isList)
           == Answer::Found;
}

// QueryData(table, key, database, params, var result)
kv::Variant ValidatorService::QueryData(std::vector<kv::Variant>& arguments)
{
    arguments.resize(std::max<std::size_t>(arguments.size(), 5));
    bool isList = false;
    const Answer answer =
        read(ServiceValues::text(arguments[0]), ServiceValues::text(arguments[1]), arguments[3], arguments[4], &isList);
    // A list read reports true even with no rows, so the caller checks the empty array instead.
    return isList || answer == Answer::Found;
}

// QueryMaxSeq(table, "KEY1,KEY2,", [values], sequence column, program, database, var seq):
// the next number of the sequence column among the rows whose key columns hold
// the values, written as the column stores it ("0001" for a text of four).
kv::Variant QueryMaxSeq(std::vector<kv::Variant>& arguments);

kv::Variant ValidatorService::QueryMaxSeq(std::vector<kv::Variant>& arguments)
{
    // Padding to seven makes sure arguments[6], the output slot, exists.
    arguments.resize(std::max<std::size_t>(arguments.size(), 7));
    const QString tableName = ServiceValues::text(arguments[0]).trimmed();
    const kv::server::TableDef* table = kv::server::Schema::table(tableName);
    if (!table)
        throw kv::AutomationError(QStringLiteral("资料表 %1 不存在").arg(tableName));
    // "MB001,MB002," gives two keys; text after the final comma is ignored.
    const QStringList keyNames = namesEndedByCommas(ServiceValues::text(arguments[1]));
    const std::vector<kv::Variant> values = ServiceValues::elements(arguments[2]);
    // Values beyond the key count are ignored; fewer values than keys raise.
    if (int(values.size()) < keyNames.size())
        throw kv::AutomationError(QStringLiteral("字段 %1 个, 值只有 %2 个").arg(keyNames.size()).arg(values.size()));
    const kv::server::ColumnDef& sequence = knownColumn(*table, ServiceValues::text(arguments[3]).trimmed());

    // 1=1 keeps the WHERE clause valid with no keys, so the maximum then runs over the whole
    // table.
    QStringList conditions{QStringLiteral("1=1")};
    std::vector<kv::Variant> bound;
    for (int index = 0; index < keyNames.size(); ++index) {
        // The schema's own column name goes into the statement, never the client's text; the
        // values go through bound parameters.
        conditions << QLatin1String(knownColumn(*table, keyNames[index]).name) + QStringLiteral("=?");
        bound.emplace_back(ServiceValues::text(values[std::size_t(index)]));
    }
    // The cast compares text sequences as numbers, so "10" beats "9", which plain text order would
    // not.
    const QString statement = QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2 WHERE %3")
                                  .arg(QLatin1String(sequence.name), QLatin1String(table->name),
                                       conditions.join(QStringLiteral(" AND ")));
    const kv::server::QueryResult rows = database_->get().query(statement, bound);
    // An aggregate without GROUP BY returns exactly one row, so front() exists; with no matching
    // rows its cell is NULL.
    const kv::Variant& maximum = rows.rows.front().front();
    // No match gives 1; a stored maximum of 41 gives 42.
    const qint64 next = (maximum.isEmptyOrNull() ? 0 : maximum.toInt64()) + 1;
    // Text columns are zero-padded to the column size (next 5, size 4 gives "0005"); other columns
    // get the integer.
    if (sequence.kind == kv::server::ColumnKind::Text)
        arguments[6] = QStringLiteral("%1").arg(next, sequence.size, 10, QLatin1Char('0'));
    else
        arguments[6] = kv::Variant(std::int64_t(next));
    // Returns true whenever it returns at all; each failure raises instead.
    return true;
}

} // namespace kvshell
