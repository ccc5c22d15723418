// The library's entry: its one export and the load-time choice of the form class.
#include "module/LibraryClasses.h"
#include "module/ModuleProperties.h"
#include "moduleinterface/TDLLBaseController.h"
#include "platform/automation/AutomationError.h"

#include "conditions/BrowseFormSearch.h"
#include "venq31/TfrmVenQ31.h"

namespace {

// Filled after the controller's own registration: the module's screen, and the
// quick search its grids offer.
const bool formClassRegistered = [] {
    frmRadicalClass = &CreateFormOf<TfrmVenQ31>;
    kv::InstallBrowseFormSearch();
    return true;
}();

} // namespace

TDLLBaseController* GetController()
{
    if (!DLLControllerClass)
        throw kv::AutomationError(
            QStringLiteral("KVT DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible"));
    kv::ModuleProperties::registerClass();
    return DLLControllerClass();
}
