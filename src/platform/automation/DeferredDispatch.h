// DeferredDispatch: an automation object made on its first use. A form connects
// to several server objects at its start and uses some of them only when the
// user asks (the query server on a query, the lookup server on a lookup); made
// in process, each opens its own database connection. This stand-in holds the
// creator and makes the object when a member is first reached, so a form that
// never queries never opens that connection.
//
// Every member, className included, goes to the object made; a creator's error
// is raised by the call that needed the object, and the next call tries again.
// A cancel before the object exists has nothing to stop. Calls may come from any
// thread (a query runs on a worker); the object is made once.
#pragma once

#include "platform/automation/CancellableCall.h"
#include "platform/automation/Dispatch.h"

#include <functional>
#include <mutex>

namespace kv {

class DeferredDispatch : public Dispatch, public CancellableCall {
public:
    using Creator = std::function<DispatchPtr()>;

    explicit DeferredDispatch(Creator creator);

    Variant invoke(const QString& name, std::vector<Variant>& arguments) override;
    Variant getProperty(const QString& name) override;
    void setProperty(const QString& name, const Variant& value) override;
    bool hasMember(const QString& name) const override;
    QString className() const override;
    void cancelRunningCall() noexcept override;

    bool isMade() const;

private:
    Dispatch& object() const;
    DispatchPtr madeObject() const;

    mutable std::mutex making_;   // held while the creator runs
    mutable std::mutex mutex_;    // guards object_
    Creator creator_;
    mutable DispatchPtr object_;
};

} // namespace kv
