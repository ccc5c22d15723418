// firstCell: the first column of the first row a statement reads from a server
// database (a SQLite file or a PostgreSQL location), for tests that check what a
// save left there; empty when no row is read. Database errors propagate as the
// server raises them. Suites that use it link the application server library.
#pragma once

#include "appserver/database/Database.h"

#include <QString>

namespace kvtest {

inline QString firstCell(const QString& databaseLocation, const QString& sql)
{
    kv::server::Database database(databaseLocation);
    const kv::server::QueryResult result = database.query(sql);
    return result.rows.empty() ? QString() : result.rows[0][0].toString();
}

} // namespace kvtest
