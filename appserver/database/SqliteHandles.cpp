#include "appserver/database/SqliteHandles.h"

#include <sqlite3.h>

namespace kv::server {

void SqliteConnectionCloser::operator()(sqlite3* connection) const
{
    sqlite3_close_v2(connection);
}

void SqliteStatementFinalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

} // namespace kv::server
