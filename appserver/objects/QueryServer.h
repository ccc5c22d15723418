// QueryServer: "KvQueryS.Class1", the query application server of the inquiry
// screens.
//
// `GetQueryData(request, out)` takes the 14-element request array (query table,
// option, ..., condition at 11, page argument at 12, language at 13), finds the
// query in the QueryCatalog and prepares its statement; it answers false for an
// unknown query id or a malformed request. A statement the database refuses
// still answers true: the query ran and failed, and `ProgVerS` carries the
// reason after ";" while the provider "pvdQuery" delivers no rows. After a
// successful request `SQLCommand`, `DisplayLabels` and `OrderBy` describe the
// result and "pvdQuery" serves its rows. The client's texts (condition, page
// argument, the provider's where) must each be one logical expression over the
// columns of the query's own statement (ConditionGuard): a refused condition or
// page argument is the query's failure reason and never runs, a refused where
// raises; the provider's order must list the result's own columns. The
// statement then reads only the tables of the query's own statement.
//
// Every request GetQueryData receives is kept, whatever its answer, so that the
// shell and tests can show what the screen asked for: lastRequest() returns the
// latest one received by any QueryServer of this process (nullopt before the
// first); it is never cleared and may be read from any thread.
#pragma once

#include "appserver/database/ConditionGuard.h"
#include "appserver/objects/QueryCatalog.h"
#include "appserver/objects/ServerObject.h"

#include <optional>

namespace kv::server {

class QueryServer : public ServerObject {
public:
    static constexpr const char* progId = "KvQueryS.Class1";
    static constexpr const char* version = "KvQueryS 1.0.0";

    explicit QueryServer(std::shared_ptr<Database> database);

    bool getQueryData(const Variant& request, Variant& answer);
    static std::optional<Variant> lastRequest();

private:
    static void keepRequest(const Variant& request);
    ProviderPlan planQuery(const Variant& param);

    const QueryDefinition* query_ = nullptr;
    QString sql_;
    QString failure_;
    QStringList tables_;    // what the current query may read
    std::optional<ConditionGuard> guard_;   // judges the current query's client texts
    std::unique_ptr<ReadCursor> prepared_;
};

} // namespace kv::server
