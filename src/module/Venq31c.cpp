// The library's entry: its one export and the load-time choice of the form class.
#include "conditions/BrowseFormSearch.h"
#include "conditions/TQBEForm.h"
#include "module/LibraryClasses.h"
#include "module/ModuleExport.h"
#include "module/ModuleProperties.h"
#include "moduleinterface/TDLLBaseController.h"
#include "output/SpreadsheetApplication.h"
#include "output/SingleFormColors.h"
#include "output/SpreadsheetExport.h"
#include "output/TfrmOptions.h"
#include "platform/automation/AutomationError.h"

#include "venq31/TfrmVenQ31.h"

namespace {

// The module's screen, with the output levels above the forms hooked in.
TfrmRadical* CreateInquiryForm(QWidget* owner)
{
    return CreatePreparedFormOf<TfrmVenQ31>(owner, [](TfrmVenQ31& form) {
        form.Hooks.exportGrid = kv::exportGridToSpreadsheet;
        form.Hooks.colors = std::make_shared<kv::SingleFormColors>(form);
        form.Hooks.options = [&form] { kv::showOptions(form); };
    });
}

// Filled after the controller's own registration: the module's screen.
const bool formClassRegistered = [] {
    frmRadicalClass = &CreateInquiryForm;
    return true;
}();

} // namespace

TDLLBaseController* GetController()
{
    if (!DLLControllerClass)
        throw kv::AutomationError(
            QStringLiteral("KVT DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible"));
    kv::ModuleProperties::registerClass();
    kv::ModuleExport::registerClass();
    // The spreadsheet application the exports drive, unless another one stands behind its ProgID.
    kv::SpreadsheetApplication::install();
    // The browse forms reach their quick-locate dialog (a level above them) through this hook.
    kv::InstallBrowseFormSearch();
    // Their query command opens the query-by-example dialog, a level above them too.
    kv::InstallQueryByExample();
    return DLLControllerClass();
}
