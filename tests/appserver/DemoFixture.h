// The fixture database of the server tests: the demo company, written once per
// test run into a temporary folder, and named as the server's database so that
// objects created by ProgID open it too. Tests that change data work on a copy
// (freshCopy) so the shared file stays as generated. On a PostgreSQL run
// (TestDatabase) the "paths" are PostgreSQL locations of cloned databases.
#pragma once

#include "appserver/database/Database.h"

#include <QString>
#include <memory>
#include <ostream>

namespace kvtest {

class DemoFixture {
public:
    static QString path();                 // the shared demo database
    static QString freshCopy();            // a private copy, in a new temporary folder
    static std::shared_ptr<kv::server::Database> open(const QString& filePath = path());
    // Rows of a table, to prove that a refused statement changed nothing.
    static std::int64_t rowCount(const QString& filePath, const QString& table);
};

} // namespace kvtest
