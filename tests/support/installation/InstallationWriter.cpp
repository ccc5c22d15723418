/*
 * Turns an InstallationLayout into files under one root. write lays down the registry file, then
 * the client and server folders as the layout asks. Each text is built by a private *Text method
 * from the layout's fields and saved through writeFile, which writes aside and renames. All paths
 * come from the absolute root fixed at construction, so the registry text, the profiles and
 * databaseLocation agree. writeDemoCompany is separate from write and opens the database that
 * databaseLocation names. useServer is the only method that changes the layout, and it rewrites
 * only the client profile.
 */
#include "support/installation/InstallationWriter.h"

#include "appserver/database/Database.h"
#include "appserver/database/DatabaseLocation.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/ProfilePassword.h"
#include "appserver/objects/ServerClasses.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace kvtest {

namespace {

void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile replaces the target only at commit, so a failed open, write or commit leaves any
    // earlier file whole and raises with Qt's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot make the folder " + path.toStdString());
}

// SQLite keeps uncommitted pages beside the file; a new file must not meet old ones.
void removeSqliteFile(const QString& path)
{
    // The empty suffix stands for the database file itself; a missing file is no error, only one
    // that exists and cannot be removed.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        if (QFile::exists(path + suffix) && !QFile::remove(path + suffix))
            throw std::runtime_error("cannot remove " + (path + suffix).toStdString());
}

// Each language's files, replaced whole (files a pack no longer has go too), or
// removed when the installation is to have no packs.
void placeLanguagePacks(const QString& multiLanguage, bool wanted)
{
    // Each subfolder of the repository's pack folder is one language, and only those names are
    // touched in MultiLanguage; other folders there are left alone.
    const QDir packs(QStringLiteral(KV_LANGUAGE_PACKS_DIR));
    for (const QString& language : packs.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir target(multiLanguage + QLatin1Char('/') + language);
        if (target.exists() && !target.removeRecursively())
            throw std::runtime_error("cannot remove " + target.path().toStdString());
        if (!wanted)
            continue;
        makeFolder(target.path());
        const QDir source(packs.filePath(language));
        // Only *.Lng files are copied, read as UTF-8 and written back through writeFile, so each
        // copy is replaced atomically like the profiles.
        for (const QString& name : source.entryList({QStringLiteral("*.Lng")}, QDir::Files)) {
            QFile file(source.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + file.fileName().toStdString());
            writeFile(target.filePath(name), QString::fromUtf8(file.readAll()));
        }
    }
}

} // namespace

// The root is made absolute once, so the paths written into registry.ini and the profiles stay
// valid whatever the working folder later is.
InstallationWriter::InstallationWriter(QString root, InstallationLayout layout)
    : root_(QDir(root).absolutePath())
    , layout_(std::move(layout))
{
}

QString InstallationWriter::registryPath() const { return root_ + QStringLiteral("/registry.ini"); }
QString InstallationWriter::clientFolder() const { return root_ + QStringLiteral("/client"); }
QString InstallationWriter::serverFolder() const { return root_ + QStringLiteral("/server"); }

QString InstallationWriter::databaseLocation() const
{
    // A PostgreSQL layout yields the location string DatabaseLocation builds from its four fields;
    // otherwise the result is KVTDEMO.sqlite in the server folder.
    if (const auto& postgreSql = layout_.postgreSql)
        return kv::server::DatabaseLocation::forPostgreSql(postgreSql->server, postgreSql->name, postgreSql->user,
                                                           postgreSql->password);
    return serverFolder() + QStringLiteral("/KVTDEMO.sqlite");
}

void InstallationWriter::write() const
{
    // The registry file is written even when both folders are left out, so a layout can point the
    // registry at folders that do not exist.
    writeRegistry();
    if (layout_.withClientFolder)
        writeClientFolder();
    if (layout_.withServerFolder)
        writeServerFolder();
}

void InstallationWriter::writeRegistry() const
{
    writeFile(registryPath(), registryText());
}

void InstallationWriter::writeClientFolder() const
{
    for (const char* folder : {"MultiLanguage", "Log", "c_Data"})
        makeFolder(clientFolder() + QLatin1Char('/') + QLatin1String(folder));
    placeLanguagePacks(clientFolder() + QStringLiteral("/MultiLanguage"), layout_.withLanguagePacks);
    writeFile(clientFolder() + QStringLiteral("/KeelsonC.ini"), clientProfileText());
}

void InstallationWriter::writeServerFolder() const
{
    writeFile(serverFolder() + QStringLiteral("/KeelsonS.ini"), serverProfileText());
}

void InstallationWriter::useServer(const QString& address, int port)
{
    layout_.serverAddress = address;
    layout_.serverPort = port;
    // Only the client profile is rewritten; the registry and server profile keep what was written
    // before.
    writeFile(clientFolder() + QStringLiteral("/KeelsonC.ini"), clientProfileText());
}

void InstallationWriter::writeDemoCompany(DemoCompany when,
                                          const std::function<void(kv::server::Database&)>& addRows) const
{
    const QString location = databaseLocation();
    // Only a SQLite file can be kept or removed here; for PostgreSQL neither branch runs and fill
    // goes to the named database whatever `when` says.
    if (!layout_.postgreSql) {
        // IfMissing with an existing file returns before addRows runs, so rows are added only to a
        // company written now.
        if (when == DemoCompany::IfMissing && QFile::exists(location)) {
            // Kept as it is, but for what this build adds to a demo company.
            kv::server::Database database(location);
            kv::server::DemoData::update(database);
            return;
        }
        // Reached for Fresh or a missing file: stale -wal, -shm or -journal files are cleared
        // first, and the server folder is made in case write left it out.
        removeSqliteFile(location);
        makeFolder(serverFolder());
    }
    kv::server::Database database(location);
    kv::server::DemoData::fill(database);
    if (addRows)
        addRows(database);
}

QString InstallationWriter::registryText() const
{
    QString text;
    // Without the key none of its values is written, whatever withClientPath or withServerPath
    // say; with it, ProfileType is always written.
    if (layout_.withKey) {
        text += QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\n");
        if (layout_.withClientPath)
            text += QStringLiteral("ClientPath=%1\n").arg(clientFolder());
        if (layout_.withServerPath)
            text += QStringLiteral("ServerPath=%1\n").arg(serverFolder());
        text += QStringLiteral("ProfileType=%1\n").arg(layout_.profileType);
    }
    // One [CLSID\ProgID] section per server ProgID, each naming the same library; an empty
    // serverLibrary writes no such section.
    if (!layout_.serverLibrary.isEmpty())
        for (const QString& progId : kv::server::ServerClasses::progIds())
            text += QStringLiteral("\n[CLSID\\%1]\nLibrary=%2\n").arg(progId, layout_.serverLibrary);
    return text;
}

QString InstallationWriter::clientProfileText() const
{
    return QStringLiteral("[Client Components]\nLangType=CHS\n\n"
                          "[CodePage]\nUICodePage=%1\nDBCodePage=936\n\n"
                          "[Server Information]\nComputerName=%2\nServerPort=%3\nSupportCallBack=0\n")
        .arg(layout_.uiCodePage)
        .arg(layout_.serverAddress)
        .arg(layout_.serverPort);
}

QString InstallationWriter::serverProfileText() const
{
    QString database;
    // The password is stored as ProfilePassword::encode returns it, not as the layout holds it.
    if (const auto& postgreSql = layout_.postgreSql)
        database = QStringLiteral("MainDBType=POSTGRESQL\nMainServerName=%1\nMainDBName=%2\nMainUserName=%3\nXXXXXX=%4\n")
                       .arg(postgreSql->server, postgreSql->name, postgreSql->user,
                            kv::server::ProfilePassword::encode(postgreSql->password));
    else
        database = QStringLiteral("MainDBType=SQLITE\nMainDBName=%1\nMainServerName=127.0.0.1\n").arg(databaseLocation());
    // The server profile's code pages are fixed at 936 whatever the client's uiCodePage is; the
    // database lines follow the [DBE Setting] header.
    return QStringLiteral("[CodePage]\nUICodePage=936\nDBCodePage=936\n\n[DBE Setting]\n") + database;
}

} // namespace kvtest
