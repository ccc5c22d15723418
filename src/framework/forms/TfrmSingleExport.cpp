// The spreadsheet export entries of the single-head form: "资料转Excel(含格式)"
// and "资料转Excel(不含格式)" export the head grid through the export the module
// hooked in (SingleFormHooks::exportGrid); without that hook they stay disabled.
#include "framework/forms/TfrmSingle.h"

#include "controls/TFDBGrid.h"
#include "framework/data/TdmSingle.h"
#include "platform/dataset/TClientDataSet.h"

#include <QAction>

// Fills only what this form knows: the grid, the formats switch and, when a data module exists,
// its date settings; the file name and the open question are left for ExportGrid to set.
kv::GridExportRequest TfrmSingle::ExportRequest(TwwDBGrid& grid, bool withFormats)
{
    kv::GridExportRequest request;
    request.grid = &grid;
    request.withFormats = withFormats;
    if (TdmSingle* module = SingleModule())
        request.dateSettings = module->TextFormats().dateSettings();
    return request;
}

kv::GridExportResult TfrmSingle::ExportGrid(TwwDBGrid& grid, bool withFormats, const QString& fileName)
{
    // Without the hook nothing is exported; the result is Failed with a count of zero and says
    // why.
    if (!Hooks.exportGrid)
        return {kv::GridExportResult::Outcome::Failed, 0, {}, QStringLiteral("This form has no spreadsheet export")};
    kv::GridExportRequest request = ExportRequest(grid, withFormats);
    request.fileName = fileName;
    // The open question is asked only when no file was named, so a caller that names a file gets
    // no dialog.
    request.askToOpen = fileName.isEmpty();
    return Hooks.exportGrid(*this, request);
}

void TfrmSingle::miTable2ExcelClick()
{
    if (gdHead_)
        ExportGrid(*gdHead_, true);
}

void TfrmSingle::miTable2Excel2Click()
{
    if (gdHead_)
        ExportGrid(*gdHead_, false);
}

void TfrmSingle::UpdateExportCommands()
{
    const TClientDataSet* main = SingleModule() ? SingleModule()->cdsMain() : nullptr;
    // Both entries are enabled only when all hold: the hook exists, cdsMain is open and has
    // records, the form is browsing and the print right is granted.
    const bool exportable = Hooks.exportGrid && main && main->Active() && !main->IsEmpty()
                            && EditMode() == emBrowse && Commands().Print;
    // The actions are found by object name; one that is not there is skipped.
    for (const char* name : {"miTable2Excel", "miTable2Excel2"})
        if (auto* action = findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(exportable);
}
