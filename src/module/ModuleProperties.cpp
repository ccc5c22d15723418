/*
 * Implements an automation class whose Get and Set methods find a component below a form's window
 * handle by a slash-separated path, then read or write one of its properties through
 * PropertyAccess. Values cross the boundary through two converters. toAutomation maps Qt variant
 * types onto the automation Variant's bool, 32-bit, 64-bit, double or string, and fromAutomation
 * maps them back. findComponent is public and is also used by ModuleExport to reach the form
 * itself.
 */
#include "module/ModuleProperties.h"

#include "platform/automation/AutomationError.h"
#include "platform/automation/ClassFactory.h"
#include "platform/ui/PropertyAccess.h"

#include <QWidget>

namespace kv {

namespace {

// Small integer types become 32-bit, the long types 64-bit, and any type not listed, such as a
// date, is sent as its QVariant string conversion.
Variant toAutomation(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Variant(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Variant(value.toInt());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return Variant(std::int64_t(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant(value.toDouble());
    default:
        return Variant(value.toString());
    }
}

// The reverse mapping, used by Set: Int64 becomes qlonglong, and any other automation type is
// handed over as its string.
QVariant fromAutomation(const Variant& value)
{
    switch (value.type()) {
    case VarType::Bool:
        return value.toBool();
    case VarType::Int32:
        return value.toInt();
    case VarType::Int64:
        return qlonglong(value.toInt64());
    case VarType::Double:
        return value.toDouble();
    default:
        return value.toString();
    }
}

// Handles travel as 64-bit integers; 0 is refused later by findComponent.
std::uintptr_t handleArgument(const Variant& value)
{
    return std::uintptr_t(value.toInt64());
}

} // namespace

void ModuleProperties::registerClass()
{
    ClassFactory::instance().registerClass(progId(), [] { return std::make_shared<ModuleProperties>(); });
}

ModuleProperties::ModuleProperties()
    : DispatchObject(progId())
{
    addMethod(QStringLiteral("Get"), [](std::vector<Variant>& arguments) {
        return read(handleArgument(argument(arguments, 0)), argument(arguments, 1).toString(),
                    argument(arguments, 2).toString());
    });
    addMethod(QStringLiteral("Set"), [](std::vector<Variant>& arguments) {
        write(handleArgument(argument(arguments, 0)), argument(arguments, 1).toString(),
              argument(arguments, 2).toString(), argument(arguments, 3));
        // Success is only ever reported as true, because write raises an AutomationError on
        // failure instead of returning.
        return Variant(true);
    });
}

QObject* ModuleProperties::findComponent(std::uintptr_t windowHandle, const QString& path)
{
    // A zero handle is refused without a lookup; QWidget::find returns null when no widget of this
    // application has that id.
    QWidget* form = windowHandle ? QWidget::find(WId(windowHandle)) : nullptr;
    if (!form)
        throw AutomationError(QStringLiteral("No form with window handle %1").arg(windowHandle));
    // "form", in any case, is tested before splitting, so a child object named form cannot be
    // reached by that single name.
    if (path.compare(QLatin1String("form"), Qt::CaseInsensitive) == 0)
        return form;
    QObject* component = form;
    const QStringList names = path.split(QLatin1Char('/'));
    for (const QString& name : names) {
        // One name searches at any depth, while two or more must each be a direct child of the
        // previous one; for example "grid" finds a grid anywhere, but "panel/grid" needs panel
        // directly under the form and grid directly under panel.
        const auto search = names.size() == 1 ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly;
        component = component->findChild<QObject*>(name, search);
        // The error quotes the whole path, not the segment that failed.
        if (!component)
            throw AutomationError(QStringLiteral("No component named %1").arg(path));
    }
    return component;
}

Variant ModuleProperties::read(std::uintptr_t windowHandle, const QString& path, const QString& property)
{
    const QObject* component = findComponent(windowHandle, path);
    // Existence is checked before reading, so an unknown name raises an error instead of a value
    // being returned.
    if (!PropertyAccess::hasProperty(component, property))
        throw AutomationError(QStringLiteral("%1 has no property %2").arg(path, property));
    return toAutomation(PropertyAccess::getProperty(component, property));
}

void ModuleProperties::write(std::uintptr_t windowHandle, const QString& path, const QString& property,
                             const Variant& value)
{
    QObject* component = findComponent(windowHandle, path);
    // Any false return from setProperty is reported with the missing-property text.
    if (!PropertyAccess::setProperty(component, property, fromAutomation(value)))
        throw AutomationError(QStringLiteral("%1 has no property %2").arg(path, property));
}

} // namespace kv
