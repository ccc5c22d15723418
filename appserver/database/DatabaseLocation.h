// DatabaseLocation: where the server's database is, as one text that a host
// option (--db), a test fixture or the server profile hands over.
//
// A text starting "postgresql://" or "postgres://" is a PostgreSQL address as
// libpq reads it; one starting "pg:" carries libpq's "key=value" settings
// ("pg:service=kvt" uses a libpq service file). Anything else is a SQLite file.
// `forPostgreSql` builds the "pg:" form with every value quoted, and `shown`
// gives a text for messages and logs with any password masked.
#pragma once

#include <QString>

namespace kv::server {

class DatabaseLocation {
public:
    static bool isPostgreSql(const QString& location);
    // The settings libpq reads, for a PostgreSQL location.
    static QString connectionInfo(const QString& location);
    // `server` is "HOST", "HOST:PORT" or libpq "key=value" settings; empty
    // values are left out.
    static QString forPostgreSql(const QString& server, const QString& database, const QString& user,
                                 const QString& password);
    static QString shown(const QString& location);
};

} // namespace kv::server
