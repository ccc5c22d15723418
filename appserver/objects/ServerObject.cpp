/*
 * Base of every server object: holds the shared Database and a ProviderHost on it, and registers
 * the four provider methods, which forward by provider name. invoke brackets every dispatched
 * call. It clears any earlier cancel, marks the call as running, and clears the mark on any exit.
 * cancelRunningCall, from another thread, therefore only interrupts a call in progress.
 */
#include "appserver/objects/ServerObject.h"

#include "platform/automation/ProviderProtocol.h"

#include <QScopeGuard>

namespace kv::server {

ServerObject::ServerObject(const QString& progId, std::shared_ptr<Database> database)
    : DispatchObject(progId), database_(std::move(database)), providers_(*database_)
{
    addMethod(QLatin1String(provider::FetchMethod), [this](std::vector<Variant>& arguments) {
        const Variant& cursor = argument(arguments, 2);
        // An empty or null cursor argument means cursor 0.
        return providers_.fetch(argument(arguments, 0).toString(), argument(arguments, 1).toInt(),
                                cursor.isEmptyOrNull() ? 0 : cursor.toInt64(), argument(arguments, 3));
    });
    addMethod(QLatin1String(provider::CloseMethod), [this](std::vector<Variant>& arguments) {
        providers_.close(argument(arguments, 0).toString(), argument(arguments, 1).toInt64());
        return Variant();
    });
    addMethod(QLatin1String(provider::RecordCountMethod), [this](std::vector<Variant>& arguments) {
        return Variant(providers_.recordCount(argument(arguments, 0).toString(), argument(arguments, 1)));
    });
    addMethod(QLatin1String(provider::ApplyMethod), [this](std::vector<Variant>& arguments) {
        const Variant& maxErrors = argument(arguments, 2);
        return providers_.apply(argument(arguments, 0).toString(), argument(arguments, 1),
                                maxErrors.isEmptyOrNull() ? -1 : maxErrors.toInt());
    });
}

Variant ServerObject::invoke(const QString& name, std::vector<Variant>& arguments)
{
    // Clearing first keeps a cancel aimed at an earlier call from stopping this one.
    database_->clearCancel();
    callRunning_.store(true);
    // The guard resets the flag on a normal return and when the dispatched method throws.
    const auto finished = qScopeGuard([this] { callRunning_.store(false); });
    return DispatchObject::invoke(name, arguments);
}

void ServerObject::cancelRunningCall() noexcept
{
    if (callRunning_.load())
        database_->cancelClientStatement();
}

std::vector<Variant> ServerObject::spread(const std::vector<Variant>& arguments)
{
    // Only a single one-dimensional array argument is unpacked; anything else is returned as sent.
    if (arguments.size() == 1 && arguments[0].isArray() && arguments[0].dimensionCount() == 1)
        return std::vector<Variant>(arguments[0].arrayElements().begin(), arguments[0].arrayElements().end());
    return arguments;
}

QString ServerObject::text(const std::vector<Variant>& values, std::size_t index)
{
    // An index past the end or an empty value gives an empty text.
    if (index >= values.size() || values[index].isEmptyOrNull())
        return {};
    return values[index].toString();
}

} // namespace kv::server
