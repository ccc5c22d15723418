/*
 * Registers the three server objects with a ClassFactory under their ProgIDs, and exports the same
 * registration as a C function. Each factory lambda opens a fresh Database on
 * preparedDatabasePath, so the location is resolved, and a missing demo database filled, at every
 * object creation rather than once at registration.
 */
#include "appserver/objects/ServerClasses.h"

#include "appserver/objects/LookupServer.h"
#include "appserver/objects/MainServer.h"
#include "appserver/objects/QueryServer.h"
#include "appserver/objects/ServerEnvironment.h"

namespace kv::server {
namespace {

std::shared_ptr<Database> openDatabase()
{
    return std::make_shared<Database>(ServerEnvironment::preparedDatabasePath());
}

} // namespace

QStringList ServerClasses::progIds()
{
    return {QLatin1String(MainServer::progId), QLatin1String(QueryServer::progId), QLatin1String(LookupServer::progId)};
}

void ServerClasses::registerAll(ClassFactory& factory)
{
    factory.registerClass(QLatin1String(MainServer::progId), [] { return std::make_shared<MainServer>(openDatabase()); });
    factory.registerClass(QLatin1String(QueryServer::progId), [] { return std::make_shared<QueryServer>(openDatabase()); });
    factory.registerClass(QLatin1String(LookupServer::progId), [] { return std::make_shared<LookupServer>(openDatabase()); });
}

} // namespace kv::server

// extern "C" keeps the name unmangled, so a loader can look up KvRegisterClasses by name in the
// shared library.
extern "C" void KvRegisterClasses(kv::ClassFactory& factory)
{
    kv::server::ServerClasses::registerAll(factory);
}
