// ModuleProperties: the automation class "KvModule.Properties", through which a
// host that cannot link the module's property layer reads and writes properties
// of the module's components by the framework's names ("Caption", "Text",
// "CommandMask", "Font.Name" ...).
//
// Members:
//   "Get"(window handle, component path, property name) -> value
//   "Set"(window handle, component path, property name, value) -> True
// The window handle is the form's, as the controller's GetHandle returns it. The
// component path is "form" for the form itself, or object names separated by "/"
// searched below the form (a name alone is searched at any depth). An unknown
// component or property raises AutomationError; nothing is created on the way.
//
// The class is registered when the shell first asks for a controller, never at
// library load.
#pragma once

#include "platform/automation/Dispatch.h"

#include <QObject>
#include <QString>

namespace kv {

class ModuleProperties : public DispatchObject {
public:
    static QString progId() { return QStringLiteral("KvModule.Properties"); }
    static void registerClass();

    ModuleProperties();

    static QObject* findComponent(std::uintptr_t windowHandle, const QString& path);
    static Variant read(std::uintptr_t windowHandle, const QString& path, const QString& property);
    static void write(std::uintptr_t windowHandle, const QString& path, const QString& property,
                      const Variant& value);
};

} // namespace kv
