// SaveFailureLog: the two lines a data module writes to the program's alert log
// for each record the server refused to save: what was being done (the error's
// context) and the server's previous error code. The user is told separately;
// these lines are for whoever looks into the failure later. Writing never fails
// the caller.
#pragma once

#include <QString>

struct EReconcileError;

namespace kv {

// Writes "Single<failedSaveText>Context :<context>" and
// "Single<failedSaveText>PreviousError :<code>" under `programId`, period "D".
void LogFailedSave(const QString& programId, const QString& failedSaveText, const EReconcileError& error);

} // namespace kv
