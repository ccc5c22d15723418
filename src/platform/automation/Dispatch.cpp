/*
 * Implements name-keyed dispatch for objects built from tables: subclasses register methods and
 * getter and setter pairs under lower-cased names, and each lookup lowers the requested name, so
 * "Open" and "OPEN" reach the same entry. A missing member, a read without a getter or a write
 * without a setter raises AutomationError naming the class.
 */
#include "platform/automation/Dispatch.h"

namespace kv {

Dispatch::~Dispatch() = default;

DispatchObject::DispatchObject(QString className)
    : className_(std::move(className))
{
}

Variant DispatchObject::invoke(const QString& name, std::vector<Variant>& arguments)
{
    // A method wins over a property of the same name.
    const auto method = methods_.constFind(name.toLower());
    if (method != methods_.constEnd())
        return (*method)(arguments);
    // A property read through a call without arguments, as late binding allows.
    const auto property = properties_.constFind(name.toLower());
    // Only without arguments and with a getter; otherwise the call falls through to the error.
    if (property != properties_.constEnd() && arguments.empty() && property->getter)
        return property->getter();
    throw AutomationError(QStringLiteral("Method '%1' not supported by automation object %2").arg(name, className_));
}

Variant DispatchObject::getProperty(const QString& name)
{
    const auto property = properties_.constFind(name.toLower());
    if (property == properties_.constEnd() || !property->getter)
        throw AutomationError(QStringLiteral("Property '%1' not supported by automation object %2").arg(name, className_));
    return property->getter();
}

void DispatchObject::setProperty(const QString& name, const Variant& value)
{
    const auto property = properties_.constFind(name.toLower());
    if (property == properties_.constEnd() || !property->setter)
        throw AutomationError(QStringLiteral("Property '%1' cannot be written on automation object %2").arg(name, className_));
    property->setter(value);
}

bool DispatchObject::hasMember(const QString& name) const
{
    const QString key = name.toLower();
    return methods_.contains(key) || properties_.contains(key);
}

QString DispatchObject::className() const { return className_; }

void DispatchObject::addMethod(const QString& name, Method method)
{
    // insert replaces an earlier entry with the same lower-cased name.
    methods_.insert(name.toLower(), std::move(method));
}

void DispatchObject::addProperty(const QString& name, Getter getter, Setter setter)
{
    properties_.insert(name.toLower(), PropertySlot{std::move(getter), std::move(setter)});
}

const Variant& DispatchObject::argument(const std::vector<Variant>& arguments, std::size_t index)
{
    // One shared Empty, so the returned reference stays valid after the call.
    static const Variant empty;
    return index < arguments.size() ? arguments[index] : empty;
}

} // namespace kv
