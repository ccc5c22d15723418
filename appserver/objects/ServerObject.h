// ServerObject: what every object of the reference application server shares:
// its own database connection, its named providers with the four provider
// methods of ProviderProtocol.h, and reading of positional arguments.
//
// Clients send arguments either one by one or packed into one array (the
// system's calls pass "an array of text" to some methods); `spread` accepts both.
// An object serves one client and is used by one thread at a time.
#pragma once

#include "appserver/database/Database.h"
#include "appserver/objects/ProviderHost.h"
#include "platform/automation/Dispatch.h"

#include <memory>

namespace kv::server {

class ServerObject : public DispatchObject {
public:
    ServerObject(const QString& progId, std::shared_ptr<Database> database);

    Database& database() { return *database_; }
    ProviderHost& providers() { return providers_; }

protected:
    // The arguments, or the elements of the one array argument.
    static std::vector<Variant> spread(const std::vector<Variant>& arguments);
    static QString text(const std::vector<Variant>& values, std::size_t index);

private:
    std::shared_ptr<Database> database_;
    ProviderHost providers_;
};

} // namespace kv::server
