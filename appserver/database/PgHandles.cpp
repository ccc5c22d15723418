/*
 * Deleters for the libpq handle owners, each passing its handle to the matching libpq release
 * call.
 */
#include "appserver/database/PgHandles.h"

#include <libpq-fe.h>

namespace kv::server {

void PgConnectionFinisher::operator()(pg_conn* connection) const
{
    PQfinish(connection);
}

void PgResultClearer::operator()(pg_result* result) const
{
    PQclear(result);
}

void PgCancelFreer::operator()(pg_cancel* cancel) const
{
    PQfreeCancel(cancel);
}

} // namespace kv::server
