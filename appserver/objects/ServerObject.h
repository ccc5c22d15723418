// ServerObject: what every object of the reference application server shares:
// its own database connection, its named providers with the four provider
// methods of ProviderProtocol.h, and reading of positional arguments.
//
// Clients send arguments either one by one or packed into one array (the
// system's calls pass "an array of text" to some methods); `spread` accepts both.
// An object serves one client and is used by one thread at a time; only
// cancelRunningCall may come from another thread (the daemon's cancel request,
// or the user's thread of an in-process client): it stops the client statement
// of the call running now, which then fails with "查询已取消". A cancel that
// finds no call running does nothing.
#pragma once

#include "appserver/database/Database.h"
#include "appserver/objects/ProviderHost.h"
#include "platform/automation/CancellableCall.h"
#include "platform/automation/Dispatch.h"

#include <atomic>
#include <memory>

namespace kv::server {

class ServerObject : public DispatchObject, public CancellableCall {
public:
    ServerObject(const QString& progId, std::shared_ptr<Database> database);

    Variant invoke(const QString& name, std::vector<Variant>& arguments) override;
    void cancelRunningCall() noexcept override;

    Database& database() { return *database_; }
    ProviderHost& providers() { return providers_; }

protected:
    // The arguments, or the elements of the one array argument.
    static std::vector<Variant> spread(const std::vector<Variant>& arguments);
    static QString text(const std::vector<Variant>& values, std::size_t index);

private:
    std::shared_ptr<Database> database_;
    ProviderHost providers_;
    std::atomic<bool> callRunning_{false};
};

} // namespace kv::server
