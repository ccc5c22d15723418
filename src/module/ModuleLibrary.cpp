#include "module/ModuleLibrary.h"

#include "platform/system/SystemInfo.h"

#include <QFileInfo>

namespace kv {

namespace {

// Any address inside this library will do.
void addressInsideLibrary() {}

} // namespace

QString ModuleLibrary::path()
{
    return SystemInfo::libraryPath(reinterpret_cast<const void*>(&addressInsideLibrary));
}

QString ModuleLibrary::title()
{
    return QFileInfo(path()).completeBaseName();
}

} // namespace kv
