// The library's entry: its one export and the load-time choice of the form class.
#include "conditions/BrowseFormSearch.h"
#include "module/LibraryClasses.h"
#include "module/ModuleProperties.h"
#include "moduleinterface/TDLLBaseController.h"
#include "platform/automation/AutomationError.h"

#include "venq31/TfrmVenQ31.h"

namespace {

// Filled after the controller's own registration: the module's screen.
const bool formClassRegistered = [] {
    frmRadicalClass = &CreateFormOf<TfrmVenQ31>;
    return true;
}();

} // namespace

TDLLBaseController* GetController()
{
    if (!DLLControllerClass)
        throw kv::AutomationError(
            QStringLiteral("KVT DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible"));
    kv::ModuleProperties::registerClass();
    // The browse forms reach their quick-locate dialog (a level above them) through this hook.
    kv::InstallBrowseFormSearch();
    return DLLControllerClass();
}
