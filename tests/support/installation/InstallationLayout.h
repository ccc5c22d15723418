// InstallationLayout: what an installation of this system says about itself, as
// the one installation writer (InstallationWriter) lays it out: which registry
// values exist, the client profile's language, code page and server address, and
// the database the server profile names.
//
// The defaults are the demo installation: the registry key with both folders and
// one shared profile, the server objects' library registered under their ProgIDs,
// a simplified-Chinese client reaching the server objects at 127.0.0.1:211 (in
// process), and the demo company's SQLite file in the server folder. Plain data;
// nothing here touches the file system.
#pragma once

#include <QString>
#include <optional>

namespace kvtest {

// A PostgreSQL database for the server profile; the password is given in plain
// text and stored encoded, as the server profile keeps it.
struct PostgreSqlDatabase {
    QString server;     // "HOST:PORT"
    QString name;
    QString user;
    QString password;
};

struct InstallationLayout {
    // The registry file: without the key "Software\KVT\Keelson" the installation
    // cannot be found; each of its values can be left out on its own.
    bool withKey = true;
    bool withClientPath = true;
    bool withServerPath = true;
    QString profileType = QStringLiteral("0");
    // Registered under each server ProgID; empty: no server library registered.
    QString serverLibrary;

    // The client folder: KeelsonC.ini and the MultiLanguage, Log and c_Data folders.
    bool withClientFolder = true;
    // The English and traditional-Chinese language packs of the repository
    // (languages/ENG, languages/CHT) copied into MultiLanguage; without them a
    // client of any code page shows the authored texts, converted.
    bool withLanguagePacks = true;
    int uiCodePage = 936;
    QString serverAddress = QStringLiteral("127.0.0.1");
    int serverPort = 211;

    // The server folder: KeelsonS.ini naming the database.
    bool withServerFolder = true;
    std::optional<PostgreSqlDatabase> postgreSql;   // none: the SQLite file
};

} // namespace kvtest
