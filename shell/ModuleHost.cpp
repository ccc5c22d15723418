/*
 * Loads the module library and keeps its GetController export, which createController calls once
 * for each new controller.
 */
#include "ModuleHost.h"

#include <QFile>
#include <dlfcn.h>

namespace kvshell {

bool ModuleHost::load(const QString& libraryPath, QString* error)
{
    // RTLD_NOW resolves every symbol at once, so unresolved dependencies fail here.
    void* library = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    getController_ = reinterpret_cast<GetControllerFunction>(dlsym(library, "GetController"));
    if (!getController_) {
        *error = QStringLiteral("%1 exports no GetController").arg(libraryPath);
        return false;
    }
    return true;
}

std::unique_ptr<TDLLBaseController> ModuleHost::createController() const
{
    // Must follow a successful load; the caller owns the returned controller.
    return std::unique_ptr<TDLLBaseController>(getController_());
}

} // namespace kvshell
