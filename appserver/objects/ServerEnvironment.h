// ServerEnvironment: where the reference server's database lives.
//
// In this order: a path set by the host (the daemon's --db, a test's fixture),
// then the server profile "KeelsonS.ini" in the registry's "ServerPath" folder
// (section "DBE Setting": "MainDBType" SQLITE with "MainDBName" the file, relative
// names counting from "ServerPath"; or POSTGRESQL with "MainServerName" the
// host[:port] or libpq settings such as "service=kvt", "MainDBName" the database,
// "MainUserName" the login role and "XXXXXX" its password in ProfilePassword's
// form), else the demo database in the user's data folder. A database that does
// not exist yet (or, on PostgreSQL, holds no demo company) is filled with the
// demo company, so a fresh machine has something to show. The same profile
// holds the daemon's client token. Locations are DatabaseLocation texts.
#pragma once

#include <QString>

namespace kv::server {

class ServerEnvironment {
public:
    static constexpr const char* registryKey = "HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson";

    static void setDatabasePath(const QString& filePath);   // empty: back to the profile
    static QString databasePath();                         // raises AutomationError for a foreign engine
    static QString defaultDemoPath();
    // The secret remote clients must send ("ClientToken" in section "Daemon" of
    // the server profile); empty when none is set.
    static QString clientToken();
    // The database path, with the file created and filled when missing.
    static QString preparedDatabasePath();
};

} // namespace kv::server
