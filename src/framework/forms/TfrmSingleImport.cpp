// The unattended import of open mode 11: records from an import text, each added
// and saved as a user would, with every problem told to the user.
#include "framework/forms/TfrmSingle.h"
#include "framework/rules/DataImport.h"

#include "framework/data/TBrokers.h"
#include "framework/data/TdmSingle.h"
#include "platform/dataset/SilentAbort.h"
#include "platform/dataset/TClientDataSet.h"

#include <QScopedValueRollback>

namespace {

TClientDataSet* bodyDataSet(TdmSingle& module)
{
    return module.findChild<TClientDataSet*>(QStringLiteral("cdsBody1"));
}

void assignValues(TClientDataSet& dataSet, const kv::ImportValues& values)
{
    for (const auto& [name, value] : values)
        dataSet.FieldByName(name)->SetAsString(value);
}

} // namespace

void TfrmSingle::ImportData(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    KeepOnAdd = false;
    CloseAfterShow = true;
    TdmSingle* module = SingleModule();
    if (!module)
        return;
    try {
        const kv::DataImportDocument document = kv::ReadDataImport(text);
        TClientDataSet* body = bodyDataSet(*module);
        TClientDataSet& main = *module->cdsMain();
        kv::CheckImportFields(
            document, [&main](const QString& name) { return main.FindField(name) != nullptr; },
            body ? std::function<bool(const QString&)>([body](const QString& name) { return body->FindField(name) != nullptr; })
                 : std::function<bool(const QString&)>());
        ImportRecords(document);
    } catch (const kv::DataImportError& error) {
        ShowImportError(error.message());
    }
}

// Adds and saves the records in order; stops at the first that cannot be saved,
// drops it, and names it together with what was saved before it.
void TfrmSingle::ImportRecords(const kv::DataImportDocument& document)
{
    TdmSingle& module = *SingleModule();
    TClientDataSet& main = *module.cdsMain();
    int saved = 0;
    for (const kv::ImportRecord& record : document.records) {
        QString reason;
        bool refusedByField = false;
        try {
            if (!DoAdd(true))
                throw kv::DataImportError(QStringLiteral("无法新增"));
            assignValues(main, record.head);
            for (const kv::ImportValues& row : record.body) {
                TClientDataSet& body = *bodyDataSet(module);
                body.Append();
                assignValues(body, row);
                body.Post();
            }
        } catch (const kv::DataImportError& error) {
            reason = error.message();
        } catch (const kv::SilentAbort&) {
            // A field refused its value and has said why.
            refusedByField = true;
        } catch (const std::exception& error) {
            reason = QString::fromUtf8(error.what());
        }
        const bool stored = !refusedByField && reason.isEmpty() && DoSave();
        if (!stored) {
            if (EditMode() != emBrowse)
                DoCancel(false);
            throw kv::DataImportError(
                QStringLiteral("导入资料第 %1 笔未能存档%2; 已存档 %3 笔, 其后的资料未导入")
                    .arg(saved + 1)
                    .arg(reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason))
                    .arg(saved));
        }
        ++saved;
    }
}

void TfrmSingle::ShowImportError(const QString& message)
{
    if (TBrokers* brokers = Brokers())
        brokers->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000032"), kv::DialogButton::OK, false,
                                   {message});
}
