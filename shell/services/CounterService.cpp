/*
 * Answers the work centre's counter calls. The constructor registers GetSysInfo and GETCOUNTER,
 * and GETCOUNTER routes by name to one of five handlers. Reads and writes go through the shared
 * ServiceDatabase, either directly or through UserSettings built on the same database, and results
 * come back as Variants shaped by ServiceValues. Unknown names, unknown columns and refused
 * statements raise AutomationError.
 */
#include "CounterService.h"

#include "ServiceValues.h"
#include "TransactionStatement.h"
#include "appserver/objects/ComputedFieldService.h"
#include "platform/automation/AutomationError.h"


namespace kvshell {
namespace {

// The guard for SimpleSql: at most simpleSqlRowCap rows and timeLimitMilliseconds per query.
kv::server::QueryLimits clientLimits()
{
    kv::server::QueryLimits limits;
    limits.rowCap = CounterService::simpleSqlRowCap;
    limits.timeLimitMilliseconds = CounterService::timeLimitMilliseconds;
    return limits;
}

// The result column of each listed name (by name, else by position); every column
// when the list is empty.
std::vector<int> listedColumns(const QStringList& resultColumns, const QStringList& listed)
{
    std::vector<int> columns;
    if (listed.isEmpty()) {
        for (int column = 0; column < resultColumns.size(); ++column)
            columns.push_back(column);
        return columns;
    }
    // Example: with result columns ID, NAME, QTY and the list "name,X", "name" matches NAME
    // (column 1). X matches nothing, so its own position 1 is used. A fourth listed name that
    // matches nothing raises, because only three columns exist. When several columns share a name,
    // the last one wins.
    for (int index = 0; index < listed.size(); ++index) {
        qsizetype column = -1;
        for (qsizetype candidate = 0; candidate < resultColumns.size(); ++candidate)
            if (resultColumns[candidate].compare(listed[index], Qt::CaseInsensitive) == 0)
                column = candidate;
        if (column < 0 && index < resultColumns.size())
            column = index;
        if (column < 0)
            throw kv::AutomationError(QStringLiteral("查询结果没有字段 %1").arg(listed[index]));
        columns.push_back(int(column));
    }
    return columns;
}

} // namespace

// database is copied, not moved, because settings_ is initialised from it after database_.
CounterService::CounterService(std::shared_ptr<ServiceDatabase> database)
    : DispatchObject(QStringLiteral("TesselWorkCenter.Counter"))
    , database_(database)
    , settings_(database)
{
    addMethod(QStringLiteral("GetSysInfo"), [this](std::vector<kv::Variant>& arguments) { return GetSysInfo(arguments); });
    addMethod(QStringLiteral("GETCOUNTER"), [this](std::vector<kv::Variant>& arguments) { return GETCOUNTER(arguments); });
}

kv::Variant CounterService::GetSysInfo(const std::vector<kv::Variant>& arguments)
{
    const kv::server::QueryResult rows = database_->get().query(
        QStringLiteral("SELECT PARAM, VALUE FROM SYSPARAM WHERE COMPANY=? ORDER BY PARAM"),
        {ServiceValues::text(argument(arguments, 0)).trimmed()});
    // Answers Empty before the array is built, so no array gets an upper bound of -1; rows come
    // sorted by parameter name.
    if (rows.rows.empty())
        return {};
    const int count = int(rows.rows.size());
    kv::Variant table = kv::Variant::createArray2D(0, 1, 0, count - 1);
    for (int index = 0; index < count; ++index) {
        table.at(0, index) = ServiceValues::cell(rows.rows[index][0]);
        table.at(1, index) = ServiceValues::cell(rows.rows[index][1]);
    }
    return table;
}

// GETCOUNTER(name, params, [company, database])
kv::Variant CounterService::GETCOUNTER(const std::vector<kv::Variant>& arguments)
{
    const QString name = ServiceValues::text(argument(arguments, 0)).trimmed();
    const kv::Variant& params = argument(arguments, 1);
    // Names compare with letter case ignored, so "SimpleSQL" and "simplesql" both reach simpleSql.
    if (name.compare(QLatin1String("SimpleSql"), Qt::CaseInsensitive) == 0)
        return simpleSql(params);
    if (name.compare(QLatin1String("TransactionSQL"), Qt::CaseInsensitive) == 0)
        return transactionSql(params, ServiceValues::elementText(argument(arguments, 2), 0).trimmed());
    if (name.compare(QLatin1String("GetUserDefine"), Qt::CaseInsensitive) == 0)
        return getUserDefine(params);
    if (name.compare(QLatin1String("SetUserDefine"), Qt::CaseInsensitive) == 0)
        return setUserDefine(params);
    if (name.compare(QLatin1String("QueryUDFData"), Qt::CaseInsensitive) == 0)
        return queryUdfData(params);
    throw kv::AutomationError(QStringLiteral("计数器不认识 %1").arg(name));
}

kv::Variant CounterService::simpleSql(const kv::Variant& params)
{
    const QString statement = ServiceValues::elementText(params, 0);
    const kv::server::QueryResult rows = database_->get().query(statement, {}, clientLimits());
    // Empty comes back before the column list is read, so an unknown listed column raises only
    // when a row came back.
    if (rows.rows.empty())
        return {};
    const std::vector<int> columns = listedColumns(rows.columns, ServiceValues::names(ServiceValues::elementText(params, 1)));
    std::vector<std::vector<kv::Variant>> picked;
    picked.reserve(rows.rows.size());
    for (const auto& row : rows.rows) {
        std::vector<kv::Variant> cells;
        for (const int column : columns)
            cells.push_back(row[std::size_t(column)]);
        picked.push_back(std::move(cells));
    }
    return ServiceValues::table(picked, int(columns.size()));
}

kv::Variant CounterService::transactionSql(const kv::Variant& params, const QString& sessionCompany)
{
    const QString text = ServiceValues::elementText(params, 0);
    const std::optional<BoundWrite> write = TransactionStatement::recognise(text);
    if (!write)
        throw kv::AutomationError(QStringLiteral("拒绝执行: 不接受的交易语句"));
    // With no session company the company check is skipped; otherwise the statement's company,
    // trimmed, must equal it exactly, letter case included.
    if (!sessionCompany.isEmpty() && write->company.trimmed() != sessionCompany)
        throw kv::AutomationError(QStringLiteral("拒绝执行: 只能更改本公司的资料"));
    return database_->get().execute(write->statement, write->parameters);
}

kv::Variant CounterService::getUserDefine(const kv::Variant& params)
{
    const QString xml = settings_.read(ServiceValues::elementText(params, 0).trimmed(),
                                       ServiceValues::elementText(params, 1).trimmed(),
                                       ServiceValues::elementText(params, 2).trimmed(),
                                       ServiceValues::elementText(params, 3).trimmed());
    // An empty document means nothing is stored and answers Empty rather than "".
    return xml.isEmpty() ? kv::Variant() : kv::Variant(xml);
}

kv::Variant CounterService::setUserDefine(const kv::Variant& params)
{
    // The key path and value are passed untrimmed, so a value keeps its blanks.
    settings_.write(ServiceValues::elementText(params, 0).trimmed(), ServiceValues::elementText(params, 1).trimmed(),
                    ServiceValues::elementText(params, 2).trimmed(), ServiceValues::elementText(params, 3),
                    ServiceValues::elementText(params, 4));
    return kv::Variant(QString());
}

kv::Variant CounterService::queryUdfData(const kv::Variant& params)
{
    // The whole params array goes to the computed field service, which reads its own positions
    // from it.
    return kv::server::ComputedFieldService::answer(database_->get(), params);
}

} // namespace kvshell
