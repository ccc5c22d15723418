/*
 * Holds the services' database and opens it only on the first get(), reusing that same connection
 * on every later call.
 */
#include "ServiceDatabase.h"

#include "appserver/objects/ServerEnvironment.h"

namespace kvshell {

ServiceDatabase::ServiceDatabase(QString filePath) : filePath_(std::move(filePath)) {}

kv::server::Database& ServiceDatabase::get()
{
    if (!database_) {
        // An empty shell path defers to the path the server profile prepares.
        const QString path = filePath_.isEmpty() ? kv::server::ServerEnvironment::preparedDatabasePath() : filePath_;
        database_ = std::make_unique<kv::server::Database>(path);
    }
    return *database_;
}

} // namespace kvshell
