// ServiceDatabase: the database the shell's services work over, opened on first use.
//
// The services read and write the same company database as the application
// server: the file named by the shell (its --database option, when that names a
// file) or else the one the server profile names (ServerEnvironment). Opening is
// deferred to the first call, so a session that never asks a service never
// touches a database. It does not guard anything itself: every client text goes
// through kv::server::Database's read-only guard, every write through its bound
// statements.
#pragma once

#include "appserver/database/Database.h"

#include <QString>
#include <memory>

namespace kvshell {

class ServiceDatabase {
public:
    // `filePath` empty: the server profile decides.
    explicit ServiceDatabase(QString filePath = {});

    // The open database; raises kv::AutomationError when it cannot be opened.
    kv::server::Database& get();

private:
    QString filePath_;
    std::unique_ptr<kv::server::Database> database_;
};

} // namespace kvshell
