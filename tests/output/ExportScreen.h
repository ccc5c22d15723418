// ExportScreen: a hosted single-head form whose head grid shows five records of
// a provider that hands them out two at a time, with the spreadsheet export
// hooked in as the module hooks it, our spreadsheet application registered, the
// company's date style "yyyy/mm/dd", a client folder of its own and the dialog
// service scripted. The columns cover what an export meets: codes with leading
// zeros, texts, whole numbers, money with fixed decimals, a stored "yyyymmdd"
// date shown in the date style, a code shown through a combo box, a date field,
// a boolean, and null values.
#pragma once

#include "platform/dataset/ProviderDouble.h"

#include "controls/TFDBGrid.h"
#include "controls/TwwDBComboBox.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmSingle.h"
#include "framework/forms/TfrmShowStatus.h"
#include "framework/forms/TfrmSingle.h"
#include "output/SpreadsheetApplication.h"
#include "output/SpreadsheetExport.h"
#include "platform/automation/ClassFactory.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/ProfileInstallation.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"

#include <QDir>
#include <QPointer>

namespace kvtest {

class ExportForm : public TfrmSingle {
public:
    void SetClientFolder(const QString& folder) { profileStrings_[1] = folder; }
    using TfrmSingle::ExportRequest;
};

inline kv::test::ProviderTable exportTable()
{
    using kv::Variant;
    kv::test::ProviderTable table;
    table.fields = {{"CODE", "String", 10, QStringLiteral("代码")},  {"NAME", "String", 20, QStringLiteral("名称")},
                    {"QTY", "Integer", 0, QStringLiteral("数量")},    {"AMOUNT", "Float", 0, QStringLiteral("金额")},
                    {"DUE", "String", 8, QStringLiteral("到期日")},   {"KIND", "String", 1, QStringLiteral("红蓝字")},
                    {"DAY", "Date", 0, QStringLiteral("日期")},       {"OK", "Boolean", 0, QStringLiteral("确认")}};
    const auto day = [](int dayOfMonth) { return Variant(QDateTime(QDate(2024, 1, dayOfMonth), QTime(0, 0))); };
    table.rows = {
        {"00101", QStringLiteral("北方"), 5, 1234.5, "20240131", "1", day(3), true},
        {"00102", "beta", -3, -0.01, "", "2", day(1), false},
        {"00103", "Alpha", Variant::null(), -0.000000001, "20231201", "1", Variant::null(), true},
        {"00104", QStringLiteral("东方"), 1, Variant::null(), "20240229", "2", day(2), false},
        {"00105", "20240105", 2, 7.25, "2024", "1", day(5), true},
    };
    return table;
}

struct ExportScreen {
    explicit ExportScreen(kv::test::ProviderTable table = exportTable())
    {
        kv::SpreadsheetApplication::install();
        server->addProvider(QStringLiteral("pvdMain"), std::move(table));
        form = new ExportForm;
        form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        module = new TdmSingle(form);
        module->setObjectName(QStringLiteral("dmSingle"));
        form->SetDataModule(module);
        form->Hooks.exportGrid = kv::exportGridToSpreadsheet;
        form->FormCreate();
        form->SetClientFolder(client.path() + QStringLiteral("/"));
        TBrokers& brokers = *form->Brokers();
        brokers.UserID = QStringLiteral("DS");
        brokers.ProgramID = QStringLiteral("VENQ31");
        module->SetBrokers(&brokers);
        module->TextFormats().setDateSettings({dt_YYYYMMDD, QStringLiteral("/")});
        auto* kinds = new TwwDBComboBox(form);
        kinds->setObjectName(QStringLiteral("cboKind"));
        kinds->SetItems({QStringLiteral("蓝字\t1"), QStringLiteral("红字\t2")});
        kinds->setVisible(false);

        TClientDataSet& main = *module->cdsMain();
        main.SetRemoteServer(&link);
        main.SetProviderName(QStringLiteral("pvdMain"));
        main.SetPacketRecords(2);
        main.SetFetchOnDemand(false);
        main.ControlType << QStringLiteral("KIND;CustomEdit;cboKind");
        main.Open();
        if (TField* amount = main.FindField(QStringLiteral("AMOUNT")))
            amount->SetDisplayFormat(QStringLiteral("#,##0.00"));
        if (TField* due = main.FindField(QStringLiteral("DUE")))
            module->TextFormats().Bind(*due, QStringLiteral("DateFieldGetText"));
        main.First();
        main.Next();
    }
    ~ExportScreen()
    {
        if (form)
            form->Free();
        kv::ClassFactory::instance().unregisterClass(kv::SpreadsheetApplication::progId());
    }
    ExportScreen(const ExportScreen&) = delete;
    ExportScreen& operator=(const ExportScreen&) = delete;

    TClientDataSet& main() const { return *module->cdsMain(); }
    TwwDBGrid& grid() const { return *form->HeadGrid(); }
    QString exportFolder() const { return client.filePath(QStringLiteral("c_data/DS")); }
    // The .xlsx files in the export folder.
    QStringList exported() const { return QDir(exportFolder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files); }
    QStringList leftovers() const
    {
        return QDir(temporary.path()).entryList({QStringLiteral("kvxlsx-*")}, QDir::Files | QDir::Hidden);
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const kv::MessageRequest& request : dialogs.messages())
            texts << request.text.trimmed();
        return texts;
    }
    bool statusWindowGone() const { return form->findChildren<TfrmShowStatus*>().isEmpty(); }

    ProfileInstallation installation;
    TempDir client;
    TempDir temporary;
    ScopedEnvironmentVariable temporaryFolder{"TMPDIR", temporary.path().toUtf8()};
    std::shared_ptr<kv::test::ProviderDouble> server = std::make_shared<kv::test::ProviderDouble>();
    kv::test::ServerLink link{server};
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scopedDialogs{dialogs};
    QPointer<ExportForm> form;
    TdmSingle* module = nullptr;
};

} // namespace kvtest
