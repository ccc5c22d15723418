/*
 * Resolves a lookup key through F2LINK into a schema table, its display columns, their captions
 * and a fixed filter, and serves the two lookup methods from that. definition returns the names.
 * data builds a SELECT over those columns and appends the entry filter and the client condition
 * after ConditionGuard has checked each against the table's columns. It adds an optional match on
 * the typed text and ordering by the first column. It then runs the statement under the limits for
 * that one table and packs the rows into a two-dimensional array beside their field definitions.
 */
#include "appserver/objects/LookupServer.h"

#include "appserver/database/ConditionGuard.h"
#include "appserver/database/SqlText.h"

namespace kv::server {
namespace {

// Row cap used when the client sends no maximum, or one that is zero or negative.
constexpr int defaultLookupRows = 1000;

Variant textArray(const QStringList& texts)
{
    std::vector<Variant> values;
    for (const QString& value : texts)
        values.emplace_back(value);
    return Variant::arrayOf(values);
}

} // namespace

LookupServer::LookupServer(std::shared_ptr<Database> database) : ServerObject(QLatin1String(progId), std::move(database))
{
    addMethod(QStringLiteral("LookupDefinition"), [this](std::vector<Variant>& arguments) {
        return definition(text(spread(arguments), 0));
    });
    addMethod(QStringLiteral("LookupData"), [this](std::vector<Variant>& arguments) {
        const std::vector<Variant> values = spread(arguments);
        // A missing or null third argument falls back to the default here; an explicit zero or
        // negative value is passed on and replaced in data.
        const int maxRows = values.size() > 2 && !values[2].isEmptyOrNull() ? values[2].toInt() : defaultLookupRows;
        return data(text(values, 0), text(values, 1), maxRows, text(values, 3));
    });
}

LookupServer::Link LookupServer::link(const QString& key)
{
    // The key is matched trimmed and upper-cased, so " abc " finds the entry ABC.
    const QueryResult result = database().query(
        QStringLiteral("SELECT LK002, LK003, LK004, LK005 FROM F2LINK WHERE LK001=?"), {key.trimmed().toUpper()});
    if (result.rows.empty())
        throw AutomationError(QStringLiteral("开窗代号 %1 不存在").arg(key));
    Link found;
    found.table = Schema::table(result.rows[0][0].toString());
    if (!found.table)
        throw AutomationError(QStringLiteral("开窗代号 %1 的资料表不存在").arg(key));
    found.captions = result.rows[0][2].toString().split(QLatin1Char(','));
    for (const QString& name : result.rows[0][1].toString().split(QLatin1Char(','))) {
        // Each listed column must exist in the schema. The schema's own spelling of the name goes
        // into the list, so the SQL only ever carries known column names.
        const ColumnDef* column = found.table->column(name.trimmed());
        if (!column)
            throw AutomationError(QStringLiteral("开窗代号 %1 的字段 %2 不存在").arg(key, name));
        found.columns << QLatin1String(column->name);
    }
    // Missing captions are filled with column names: columns A,B,C with captions "Code" give Code,
    // B, C. Extra captions are kept.
    while (found.captions.size() < found.columns.size())
        found.captions << found.columns[found.captions.size()];
    found.filter = result.rows[0][3].toString();
    return found;
}

Variant LookupServer::definition(const QString& key)
{
    const Link found = link(key);
    // Answers [table name, column names, captions] as arrays of text.
    return Variant::arrayOf({Variant(QLatin1String(found.table->name)), textArray(found.columns), textArray(found.captions)});
}

Variant LookupServer::data(const QString& key, const QString& typed, int maxRows, const QString& condition)
{
    const Link found = link(key);
    // The filter and the condition name only the lookup table's own columns.
    const QString tableName = QLatin1String(found.table->name);
    // The guard's scope is the table's schema columns, qualified only by the table's own name.
    const ConditionGuard guard(ConditionScope(found.table->columnNames(), {tableName}));
    const QString filter = guard.condition(found.filter, QStringLiteral("F2LINK filter of ") + key.trimmed().toUpper());
    const QString checkedCondition = guard.condition(condition, QStringLiteral("F2WindowS.Class1 condition"));
    // The base "WHERE 1=1" lets each optional clause be appended without checking whether it comes
    // first.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE 1=1%3%4")
                      .arg(found.columns.join(QLatin1Char(',')), tableName, SqlText::andClause(filter),
                           SqlText::andClause(checkedCondition));
    std::vector<Variant> parameters;
    if (!typed.trimmed().isEmpty()) {
        // With a single column, both halves of the match test that same column.
        const QString second = found.columns.size() > 1 ? found.columns[1] : found.columns[0];
        // The typed text is bound twice, as a prefix match on the first column and a substring
        // match on the second. For example, "AB" matches "ABC" in the first column or "XABY" in
        // the second.
        sql += QStringLiteral(" AND (%1 LIKE ? || '%' OR %2 LIKE '%' || ? || '%')").arg(found.columns[0], second);
        parameters = {typed.trimmed(), typed.trimmed()};
    }
    sql += QStringLiteral(" ORDER BY %1").arg(found.columns[0]);
    // A lookup condition may read the lookup's own table and no other.
    QueryLimits limits = providers().limitsFor({tableName});
    // A non-positive maxRows falls back to the default cap.
    limits.rowCap = maxRows > 0 ? maxRows : defaultLookupRows;
    const QueryResult result = database().query(sql, parameters, limits);

    // Field definitions follow found.columns, the same order as the SELECT list, so result column
    // i belongs to field i.
    std::vector<FieldDef> fields = ProviderHost::fieldsOf(*found.table, found.columns);
    for (int index = 0; index < int(fields.size()); ++index)
        fields[index].label = found.captions.value(index);
    // Both bounds start at 0. With no rows the upper row bound is -1.
    Variant rows = Variant::createArray2D(0, int(result.rows.size()) - 1, 0, int(fields.size()) - 1);
    for (int row = 0; row < int(result.rows.size()); ++row) {
        for (int column = 0; column < int(fields.size()); ++column)
            rows.at(row, column) = result.rows[row][column];
    }
    // Answers [field definitions, rows].
    return Variant::arrayOf({ProviderHost::fieldDefinitions(fields), rows});
}

} // namespace kv::server
