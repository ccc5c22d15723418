/*
 * Makes the wrapped object on first use and forwards each member call to it. object() checks under
 * mutex_, then serializes creation on making_ and checks again, so concurrent first calls run the
 * creator once. mutex_ is held only to read or store object_, never while the creator runs, so a
 * cancel never waits for creation.
 */
#include "platform/automation/DeferredDispatch.h"

namespace kv {

DeferredDispatch::DeferredDispatch(Creator creator) : creator_(std::move(creator)) {}

Dispatch& DeferredDispatch::object() const
{
    if (const DispatchPtr made = madeObject())
        return *made;
    // One thread makes the object; a cancel meanwhile only reads what is made.
    const std::lock_guard making(making_);
    if (const DispatchPtr made = madeObject())
        return *made;
    // If the creator throws, object_ stays null and the next call runs it again.
    DispatchPtr made = creator_();
    const std::lock_guard lock(mutex_);
    object_ = std::move(made);
    return *object_;
}

DispatchPtr DeferredDispatch::madeObject() const
{
    const std::lock_guard lock(mutex_);
    return object_;
}

Variant DeferredDispatch::invoke(const QString& name, std::vector<Variant>& arguments)
{
    return object().invoke(name, arguments);
}

Variant DeferredDispatch::getProperty(const QString& name)
{
    return object().getProperty(name);
}

void DeferredDispatch::setProperty(const QString& name, const Variant& value)
{
    object().setProperty(name, value);
}

bool DeferredDispatch::hasMember(const QString& name) const
{
    return object().hasMember(name);
}

QString DeferredDispatch::className() const
{
    return object().className();
}

void DeferredDispatch::cancelRunningCall() noexcept
{
    if (CancellableCall* cancellation = cancellationOf(madeObject().get()))
        cancellation->cancelRunningCall();
}

bool DeferredDispatch::isMade() const
{
    return madeObject() != nullptr;
}

} // namespace kv
