/*
 * Serves the query object's automation methods and its "pvdQuery" provider. getQueryData first
 * clears all per-query state and keeps the request. It then looks up the query definition from the
 * request's table and option elements. The client's condition and page texts pass through a
 * ConditionGuard built from the query's unfiltered statement, and the final SQL is built and
 * opened as a cursor. The definition, SQL, failure text, readable tables, guard and cursor stay in
 * members, where SQLCommand, DisplayLabels, OrderBy and ProgVerS read them, and so does planQuery
 * when the provider is fetched later.
 */
#include "appserver/objects/QueryServer.h"

#include "appserver/database/ConditionGuard.h"
#include "appserver/database/SqlText.h"

#include <mutex>

namespace kv::server {
namespace {

// The request has 14 elements, but the check in getQueryData only needs 12 (indices 0 to 11, up to
// the condition). Positions past the array's upper bound read as empty Variants, so a 12-element
// request simply has no page argument.
constexpr int requestSize = 14;
constexpr int conditionIndex = 11;
constexpr int pageArgumentIndex = 12;

// Passed to ConditionGuard::condition as the place label of the text being checked, so a refusal
// names which client text it concerns.
QString conditionPlace() { return QStringLiteral("KvQueryS.Class1 condition"); }
QString pageArgumentPlace() { return QStringLiteral("KvQueryS.Class1 page argument"); }

// The page argument: nothing, one text, or an array of two texts.
std::pair<QString, QString> pageTexts(const Variant& argument)
{
    // Empty or null gives two empty texts.
    if (argument.isEmptyOrNull())
        return {};
    // A scalar fills only the first text.
    if (!argument.isArray())
        return {argument.toString(), QString()};
    // Indexing starts at the array's own low bound, so 0-based and 1-based arrays both work.
    const int low = argument.lowBound();
    const auto textAt = [&](int index) {
        // A missing or empty element gives an empty text. For example, a one-element array with
        // low bound 1 gives its element as the first text; index 2 is past the high bound 1, so
        // the second text is empty.
        if (index > argument.highBound() || argument.at(index).isEmptyOrNull())
            return QString();
        return argument.at(index).toString();
    };
    return {textAt(low), textAt(low + 1)};
}

// Holds the latest request received by any QueryServer in the process; the mutex lets lastRequest
// be read from another thread than the one keeping it.
struct ReceivedRequest {
    std::mutex mutex;
    std::optional<Variant> request;
};

ReceivedRequest& receivedRequest()
{
    // A function-local static, initialised once even when first reached from several threads.
    static ReceivedRequest received;
    return received;
}

} // namespace

QueryServer::QueryServer(std::shared_ptr<Database> database)
    : ServerObject(QLatin1String(progId), std::move(database))
{
    addMethod(QStringLiteral("GetQueryData"), [this](std::vector<Variant>& arguments) {
        // Missing arguments are padded with empty Variants, so getQueryData always has a request
        // and a slot for its answer; the answer is written into arguments[1].
        if (arguments.size() < 2)
            arguments.resize(2);
        return Variant(getQueryData(arguments[0], arguments[1]));
    });
    addMethod(QStringLiteral("SQLCommand"), [this](std::vector<Variant>&) { return Variant(sql_); });
    addMethod(QStringLiteral("DisplayLabels"), [this](std::vector<Variant>&) {
        // Before any query has been found this answers an empty text.
        return Variant(query_ ? query_->displayLabels() : QString());
    });
    addMethod(QStringLiteral("OrderBy"), [this](std::vector<Variant>&) {
        // Appends a comma to the definition's orderBy, so "A,B" answers "A,B,", and an empty
        // orderBy answers ",".
        return Variant(query_ ? query_->orderBy + QLatin1Char(',') : QString());
    });
    addMethod(QStringLiteral("ProgVerS"), [this](std::vector<Variant>&) {
        // For example "KvQueryS 1.0.0;" with nothing after the semicolon when the last query did
        // not fail.
        return Variant(QLatin1String(version) + QLatin1Char(';') + failure_);
    });
    // The provider's parameter is handed to planQuery each time the provider plans a fetch.
    providers().addProvider(QStringLiteral("pvdQuery"), [this](const Variant& param) { return planQuery(param); });
}

std::optional<Variant> QueryServer::lastRequest()
{
    ReceivedRequest& received = receivedRequest();
    const std::lock_guard lock(received.mutex);
    return received.request;
}

void QueryServer::keepRequest(const Variant& request)
{
    ReceivedRequest& received = receivedRequest();
    const std::lock_guard lock(received.mutex);
    received.request = request;
}

bool QueryServer::getQueryData(const Variant& request, Variant& answer)
{
    // Kept before any check, so malformed and unknown requests are kept as well.
    keepRequest(request);
    // Clearing everything first means a rejected request leaves no SQL, cursor or guard from an
    // earlier query behind, and planQuery then throws because query_ is null.
    query_ = nullptr;
    sql_.clear();
    failure_.clear();
    prepared_.reset();
    guard_.reset();
    // The answer stays false unless the cursor opens.
    answer = Variant(false);
    // Returning false here means "no such query or malformed request". That differs from the
    // answer, which is false while the return value is true when a found query failed.
    if (!request.isArray() || request.dimensionCount() != 1 || request.elementCount() < requestSize - 2)
        return false;
    const int low = request.lowBound();
    const auto element = [&](int index) -> Variant {
        // Index relative to the low bound; anything past the high bound reads as an empty Variant.
        return low + index <= request.highBound() ? request.at(low + index) : Variant();
    };
    const Variant table = element(0);
    const Variant option = element(1);
    if (table.isEmptyOrNull() || option.isEmptyOrNull())
        return false;
    // Null for an unknown table and option pair.
    const QueryDefinition* query = QueryCatalog::find(table.toString(), option.toString());
    if (!query)
        return false;
    // Set before the try, so a query that fails to build or open still lets planQuery deliver its
    // fields with no rows.
    query_ = query;
    const Variant condition = element(conditionIndex);
    const auto [first, second] = pageTexts(element(pageArgumentIndex));
    try {
        // The request reads the tables of its own query and no others, and its
        // texts name only the columns of those tables and of its result.
        const QString statement = query->build({}, {}, {});
        tables_ = database().tablesReadBy(statement);
        QStringList resultColumns;
        for (const QueryField& field : query->fields)
            resultColumns << field.field.name;
        guard_.emplace(ConditionScope::ofStatement(statement, tables_, resultColumns));
        const QString checkedCondition =
            guard_->condition(condition.isEmptyOrNull() ? QString() : condition.toString(), conditionPlace());
        const QString checkedFirst = guard_->condition(first, pageArgumentPlace());
        const QString checkedSecond = guard_->condition(second, pageArgumentPlace());
        sql_ = query->build(checkedCondition, checkedFirst, checkedSecond);
        // The opened cursor is kept for the provider's first plain fetch. Its limits come from the
        // provider host for exactly the tables the base statement reads.
        prepared_ = database().openCursor(sql_, {}, providers().limitsFor(tables_));
        answer = Variant(true);
    } catch (const AutomationError& error) {
        failure_ = error.message();
    }
    return true;
}

ProviderPlan QueryServer::planQuery(const Variant& param)
{
    // Without a found query there are no fields to describe.
    if (!query_)
        throw AutomationError(QStringLiteral("没有查询: 请先调用 GetQueryData"));
    ProviderPlan plan;
    plan.fields = query_->fieldDefs();
    // A failed query answers a statement of NULL columns matching the field count that never
    // yields a row; with three fields it is "SELECT * FROM (SELECT NULL,NULL,NULL) NO_ROWS WHERE
    // 1=0".
    if (!failure_.isEmpty()) {
        // The failed query delivers its fields and no rows.
        plan.sql = QStringLiteral("SELECT * FROM (SELECT %1) NO_ROWS WHERE 1=0").arg(QStringList(plan.fields.size(), QStringLiteral("NULL")).join(QLatin1Char(',')));
        return plan;
    }
    plan.readableTables = tables_;
    const auto [where, order] = pageTexts(param);
    // With no filter and no order, the prepared cursor is moved into the plan, which leaves
    // prepared_ empty; only the first such plan after getQueryData carries the open cursor.
    if (where.trimmed().isEmpty() && order.trimmed().isEmpty()) {
        plan.sql = sql_;
        plan.preparedCursor = std::move(prepared_);
        return plan;
    }
    // Not caught here, unlike in getQueryData, so a refused where reaches the provider's caller as
    // an exception.
    const QString checkedWhere = guard_->condition(where, QStringLiteral("pvdQuery where"));
    // The stored SQL is wrapped as a derived table named RESULT, and the checked where is added
    // after "1=1" through andClause.
    plan.sql = QStringLiteral("SELECT * FROM (%1\n) RESULT WHERE 1=1%2").arg(sql_, SqlText::andClause(checkedWhere));
    if (!order.trimmed().isEmpty()) {
        QStringList columns;
        for (const FieldDef& field : plan.fields)
            columns << field.name;
        // The order may name only the result's own field names, not the base tables' columns.
        plan.sql += QStringLiteral(" ORDER BY ") + ConditionGuard::order(order, columns, QStringLiteral("pvdQuery order"))
            + QLatin1Char('\n');
    }
    return plan;
}

} // namespace kv::server
