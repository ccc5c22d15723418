// ModuleExport: the automation class "KvModule.Export", through which a host
// that cannot link the forms (the reference shell's scripted sessions) runs the
// spreadsheet export of a grid exactly as the grid's export entry runs it, into
// a file it names and without the question whether to open it.
//
// Member: "Export"(window handle, grid name, file name, with formats) -> the
// number of records written. The window handle is the form's, as the
// controller's GetHandle returns it. An export that writes no file raises
// AutomationError with what the user was told (or that the grid has no records);
// an unknown form or grid raises it too.
//
// The class is registered when the shell first asks for a controller, never at
// library load.
#pragma once

#include "platform/automation/Dispatch.h"

namespace kv {

class ModuleExport : public DispatchObject {
public:
    static QString progId() { return QStringLiteral("KvModule.Export"); }
    static void registerClass();

    ModuleExport();

    static int exportGrid(std::uintptr_t windowHandle, const QString& gridName, const QString& fileName,
                          bool withFormats);
};

} // namespace kv
