// The computed fields a new head record gets: the definitions without related
// fields, evaluated by the server once when the record is created.
#include "framework/data/TdmSingle.h"

#include "environment/AlertLog.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TUDFFields.h"
#include "framework/data/UserFieldPass.h"

void TdmSingle::LoadUserFieldSettings(const QString& kind, const QString& flag, TClientDataSet& dataSet)
{
    TBrokers* brokers = Brokers();
    if (!brokers || !brokers->Counter.isDispatch())
        return;
    std::unique_ptr<TUDFFields> definitions;
    try {
        definitions = TUDFFields::Read(*brokers, programId(), kind, TUDFFields::FilterOf(flag));
    } catch (const std::exception& error) {
        // The record is created without its computed values; the log says why.
        WriteAlertLog(programId(), QStringLiteral("UserFields:") + QString::fromUtf8(error.what()), QStringLiteral("D"));
        return;
    }
    UserFieldPass pass(*brokers, [this](const QString& section, const QString& key, const QString& defaultText) {
        return LangText(section, key, defaultText);
    });
    for (const TUDFField& definition : definitions->Items)
        pass.Apply(definition, dataSet);
}
