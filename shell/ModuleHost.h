// ModuleHost: opens a module library and asks it for controllers, as the ERP
// shell does: dlopen, then the export "GetController".
//
// The library stays loaded until the process ends: it registers automation
// classes and Qt types that must outlive every object it handed out.
#pragma once

#include "moduleinterface/TDLLBaseController.h"

#include <QString>
#include <memory>

namespace kvshell {

class ModuleHost {
public:
    // False with `error` filled when the library or its export cannot be found.
    bool load(const QString& libraryPath, QString* error);
    // A new controller, the caller's to free; errors of the module's export propagate.
    std::unique_ptr<TDLLBaseController> createController() const;

private:
    GetControllerFunction getController_ = nullptr;
};

} // namespace kvshell
