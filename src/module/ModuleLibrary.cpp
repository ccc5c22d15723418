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
    // The library stays where it was loaded from until it is unloaded, and the
    // lookup (dladdr over the library's symbols) is dear.
    static const QString loadedFrom = SystemInfo::libraryPath(reinterpret_cast<const void*>(&addressInsideLibrary));
    return loadedFrom;
}

QString ModuleLibrary::title()
{
    return QFileInfo(path()).completeBaseName();
}

} // namespace kv
