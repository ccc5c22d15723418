// InstallationWriter: the one writer of an installation's files, for the demo
// (scripts/demo, through the program kvinstall), the scripted sessions
// (tests/e2e, also through kvinstall), the benchmarks and the test fixtures. In a
// root folder it writes, as an InstallationLayout says:
//
//   registry.ini                the registry file KVT_REGISTRY names: the key
//                               "Software\KVT\Keelson" (ClientPath, ServerPath,
//                               ProfileType) and the server objects' library
//                               under each server ProgID
//   client/KeelsonC.ini         language, code pages, the server's address
//   client/MultiLanguage        the language packs (languages/ENG, languages/CHT)
//   client/Log, client/c_Data
//   server/KeelsonS.ini         code pages and the database
//   server/KVTDEMO.sqlite       the demo company, when asked for (writeDemoCompany)
//
// Files are replaced whole (written aside, then renamed). It does not point the
// process at the installation (KVT_REGISTRY, the system code page): that is the
// caller's choice. A file that cannot be written raises std::runtime_error naming
// it; the database's own errors propagate as the server raises them. One writer
// per folder at a time; any thread.
#pragma once

#include "support/installation/InstallationLayout.h"

#include <QString>
#include <functional>

namespace kv::server {
class Database;
}

namespace kvtest {

class InstallationWriter {
public:
    enum class DemoCompany {
        Fresh,       // a SQLite file is written anew, replacing one that exists
        IfMissing,   // an existing SQLite file is kept, brought up to date (DemoData::update)
    };

    explicit InstallationWriter(QString root, InstallationLayout layout = {});

    // The registry file and the client and server folders, as the layout says.
    void write() const;
    void writeRegistry() const;
    void writeClientFolder() const;
    void writeServerFolder() const;
    // The demo company in the database the server profile names; a PostgreSQL
    // database that holds it already is left as it is. `addRows` adds to a
    // company written now, before anyone else opens it.
    void writeDemoCompany(DemoCompany when, const std::function<void(kv::server::Database&)>& addRows = {}) const;
    // Points the client profile at another server and writes it again.
    void useServer(const QString& address, int port);

    const InstallationLayout& layout() const { return layout_; }
    QString root() const { return root_; }
    QString registryPath() const;
    QString clientFolder() const;
    QString serverFolder() const;
    // The SQLite file, or the PostgreSQL location as the server objects read it.
    QString databaseLocation() const;

private:
    QString registryText() const;
    QString clientProfileText() const;
    QString serverProfileText() const;

    QString root_;
    InstallationLayout layout_;
};

} // namespace kvtest
