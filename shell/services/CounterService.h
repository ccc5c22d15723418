// CounterService: the work centre's counter ("Com_Counter"): company parameters
// and the named server calls a form makes through its broker.
//
//   GetSysInfo(company) -> 2-D array, row 0 the parameter names, row 1 their values
//                          (Empty for a company without parameters)
//   GETCOUNTER(name, params, [company, database]) -> by name:
//     "SimpleSql" / "SimpleSQL"  params [statement, "COL1,COL2", database, flag]:
//         the statement runs read-only under the database's guard (one statement,
//         time limit, at most `simpleSqlRowCap` rows); the answer is a 2-D array
//         of the listed columns (all columns when none are listed), Empty when no
//         row comes back. A refused statement raises its reason.
//     "TransactionSQL"  params: the statement text (or [text]): only the shapes
//         TransactionStatement knows, for the session's own company; answers the
//         number of rows changed.
//     "GetUserDefine"   params [company, user, program, section] -> the section's
//         settings document (XML text), Empty when none is stored.
//     "SetUserDefine"   params [company, user, program, key path, value] -> "".
//     "QueryUDFData"    params [expression, "", database, flag, [values]]: the
//         value of a computed field (kv::server::ComputedFieldService: the
//         server's own expression language, never SQL); the answer is [[value text]].
//   Any other name raises an error.
#pragma once

#include "ServiceDatabase.h"
#include "UserSettings.h"
#include "platform/automation/Dispatch.h"

#include <memory>

namespace kvshell {

class CounterService : public kv::DispatchObject {
public:
    static constexpr std::int64_t simpleSqlRowCap = 10'000;
    static constexpr int timeLimitMilliseconds = 10'000;

    explicit CounterService(std::shared_ptr<ServiceDatabase> database);

private:
    kv::Variant GetSysInfo(const std::vector<kv::Variant>& arguments);
    kv::Variant GETCOUNTER(const std::vector<kv::Variant>& arguments);

    kv::Variant simpleSql(const kv::Variant& params);
    kv::Variant transactionSql(const kv::Variant& params, const QString& sessionCompany);
    kv::Variant getUserDefine(const kv::Variant& params);
    kv::Variant setUserDefine(const kv::Variant& params);
    kv::Variant queryUdfData(const kv::Variant& params);

    std::shared_ptr<ServiceDatabase> database_;
    UserSettings settings_;
};

} // namespace kvshell
