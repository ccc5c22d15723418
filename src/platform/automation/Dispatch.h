// Dispatch: a late-bound automation object. Callers reach members by name, with
// positional Variant arguments; an argument passed by reference is written back
// into the caller's vector. Member names compare without regard to case, as
// automation names do. Failures are AutomationError with a message.
//
// DispatchObject is the convenient base for objects of our own (server objects,
// the shell's services, test doubles): it keeps a table of named methods and
// properties. Remote proxies implement Dispatch directly.
#pragma once

#include "platform/automation/Variant.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace kv {

class Dispatch {
public:
    virtual ~Dispatch();

    // Calls method `name`; arguments may be changed in place (by-reference arguments).
    virtual Variant invoke(const QString& name, std::vector<Variant>& arguments) = 0;
    virtual Variant getProperty(const QString& name) = 0;
    virtual void setProperty(const QString& name, const Variant& value) = 0;
    virtual bool hasMember(const QString& name) const = 0;
    // The ProgID or class name, for messages and logs.
    virtual QString className() const = 0;
};

class DispatchObject : public Dispatch {
public:
    using Method = std::function<Variant(std::vector<Variant>& arguments)>;
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant&)>;

    explicit DispatchObject(QString className);

    Variant invoke(const QString& name, std::vector<Variant>& arguments) override;
    Variant getProperty(const QString& name) override;
    void setProperty(const QString& name, const Variant& value) override;
    bool hasMember(const QString& name) const override;
    QString className() const override;

protected:
    void addMethod(const QString& name, Method method);
    void addProperty(const QString& name, Getter getter, Setter setter = {});
    // Reads argument `index`, or Empty when the caller passed fewer.
    static const Variant& argument(const std::vector<Variant>& arguments, std::size_t index);

private:
    struct PropertySlot {
        Getter getter;
        Setter setter;
    };
    QString className_;
    QHash<QString, Method> methods_;        // keyed by lower-case name
    QHash<QString, PropertySlot> properties_;
};

} // namespace kv
