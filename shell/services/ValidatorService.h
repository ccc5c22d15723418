// ValidatorService: the work centre's validator ("Com_Validator"), which checks
// codes and reads small pieces of master and system data for a form.
//
//   CheckValue(table, key, database, params, var result) -> found
//   QueryData(table, key, database, params, var result)  -> answered
//   QueryMaxSeq(table, "COL1,COL2,", values, sequenceColumn, program, database, var seq) -> answered
//
// A (table, key) pair names one of the validator's own read statements; the
// params are bound to it, never pasted. Pairs answer either one record (a
// one-dimensional array) or a list (an array of row arrays):
//   "ADMMB"/"06"  [program, database]  -> [name, report, attribute 1..5, flag, kind, English name]
//   "CMSMF"/"01"  [currency]           -> [code, price, amount, unit cost, cost amount decimals, name]
//   "INVMB"/"01"  [item]               -> [item, name, size description, unit]
//   "CMSMW"/"01"  [process]            -> [process, name]
//   "DOCUS"/"01"  [name, user, program]-> [name, saved on, condition, active page]
//   "F2LINK"/"01" [lookup key]         -> [key, table, columns, captions, filter]
//   "NUMFD"/"01"  [table]              -> list of [field, digits, decimals]
//   "ADMMD"/"03"  [table]              -> list of [field, Chinese label, other label]
// CheckValue is true when something was found. QueryData is true when a record was
// found, and for a list whenever the query ran (the list may be empty). An unknown
// pair raises an error. The properties "ProductID" and "BaseLimited" are kept as
// the broker writes them; the reference data does not vary by them.
#pragma once

#include "ServiceDatabase.h"
#include "platform/automation/Dispatch.h"

#include <memory>

namespace kvshell {

class ValidatorService : public kv::DispatchObject {
public:
    explicit ValidatorService(std::shared_ptr<ServiceDatabase> database);

    enum class Answer { Found, NotFound };
    // The pair's answer in `result`; raises for an unknown pair or a failed read.
    Answer read(const QString& table, const QString& key, const kv::Variant& params, kv::Variant& result, bool* isList);

private:
    kv::Variant CheckValue(std::vector<kv::Variant>& arguments);
    kv::Variant QueryData(std::vector<kv::Variant>& arguments);
    kv::Variant QueryMaxSeq(std::vector<kv::Variant>& arguments);

    std::shared_ptr<ServiceDatabase> database_;
    kv::Variant productId_ = kv::Variant(3);
    kv::Variant baseLimited_;
};

} // namespace kvshell
