/*
 * Writes two alert-log lines for one refused save, each prefixed with "Single" and the caller's
 * text: the error's context, then its previous error code as a decimal number.
 */
#include "framework/data/SaveFailureLog.h"

#include "environment/AlertLog.h"
#include "platform/dataset/TClientDataSet.h"

namespace kv {

void LogFailedSave(const QString& programId, const QString& failedSaveText, const EReconcileError& error)
{
    const QString prefix = QStringLiteral("Single") + failedSaveText;
    WriteAlertLog(programId, prefix + QStringLiteral("Context :") + error.Context, QStringLiteral("D"));
    WriteAlertLog(programId, prefix + QStringLiteral("PreviousError :") + QString::number(error.PreviousError),
                  QStringLiteral("D"));
}

} // namespace kv
