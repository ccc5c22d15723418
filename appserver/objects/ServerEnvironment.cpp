/*
 * Works out where the server's database is: a path set by the host, else the profile named through
 * the registry, else the demo file in the user's data folder. The override lives in a
 * mutex-guarded static. The profile's "DBE Setting" section yields either a PostgreSQL location or
 * a SQLite file path; other engines and missing names raise AutomationError. preparedDatabasePath
 * then fills demo data once per PostgreSQL location per process, or when the SQLite file does not
 * exist.
 */
#include "appserver/objects/ServerEnvironment.h"

#include "appserver/database/DatabaseLocation.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/ProfilePassword.h"
#include "platform/automation/AutomationError.h"
#include "platform/system/IniFile.h"
#include "platform/system/Registry.h"
#include "platform/system/WindowsPath.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

namespace kv::server {
namespace {

// Guards overridePath, which setDatabasePath and databasePath may reach from different threads.
QMutex& pathMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& overridePath()
{
    static QString path;
    return path;
}

// The server profile's path, empty when the registry names no server folder.
QString profilePath()
{
    const std::optional<QString> serverPath = Registry::readString(QLatin1String(ServerEnvironment::registryKey),
                                                                   QStringLiteral("ServerPath"));
    // A missing or blank ServerPath means no profile.
    if (!serverPath || serverPath->trimmed().isEmpty())
        return {};
    // The separator is added before conversion so the file name appends directly to the folder.
    return WindowsPath::toPosix(WindowsPath::withTrailingSeparator(serverPath->trimmed())) + QStringLiteral("KeelsonS.ini");
}

bool isPostgreSqlType(const QString& type)
{
    // Three spellings, compared without regard to case.
    for (const char* name : {"POSTGRESQL", "POSTGRES", "PGSQL"}) {
        if (type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The PostgreSQL connection of "DBE Setting": server, database, login role and
// its encoded password; a "service=NAME" server leaves all to a libpq service file.
QString profilePostgreSqlLocation(const IniFile& profile)
{
    const QString section = QStringLiteral("DBE Setting");
    const QString server = profile.readString(section, QStringLiteral("MainServerName")).trimmed();
    const QString name = profile.readString(section, QStringLiteral("MainDBName")).trimmed();
    // Raises only when both are empty; either one alone is accepted.
    if (server.isEmpty() && name.isEmpty())
        throw AutomationError(QStringLiteral("KeelsonS.ini 没有设定 PostgreSQL 的 MainServerName 或 MainDBName"));
    // An empty stored password is passed on as empty without decoding.
    const QString storedPassword = profile.readString(section, QStringLiteral("XXXXXX")).trimmed();
    return DatabaseLocation::forPostgreSql(server, name, profile.readString(section, QStringLiteral("MainUserName")),
                                           storedPassword.isEmpty() ? QString() : ProfilePassword::decode(storedPassword));
}

QString profileDatabasePath()
{
    // profilePath reads the registry again at each of its calls here.
    if (profilePath().isEmpty())
        return {};
    const QString folder = QFileInfo(profilePath()).path() + QLatin1Char('/');
    const IniFile profile(profilePath());
    // A missing profile file falls back to the demo path, like a missing registry value.
    if (!profile.fileExisted())
        return {};
    // When MainDBType is absent the type is "MSSQL", which fails the SQLite test below, so a
    // profile that names no type raises.
    const QString type = profile.readString(QStringLiteral("DBE Setting"), QStringLiteral("MainDBType"),
                                            QStringLiteral("MSSQL")).trimmed();
    if (isPostgreSqlType(type))
        return profilePostgreSqlLocation(profile);
    const QString name = profile.readString(QStringLiteral("DBE Setting"), QStringLiteral("MainDBName")).trimmed();
    if (type.compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) != 0
        && type.compare(QStringLiteral("SQLITE3"), Qt::CaseInsensitive) != 0)
        throw AutomationError(
            QStringLiteral("数据库类型 %1 不受本服务器支持 (KeelsonS.ini 的 MainDBType 应为 SQLITE 或 POSTGRESQL)").arg(type));
    if (name.isEmpty())
        throw AutomationError(QStringLiteral("KeelsonS.ini 没有设定 MainDBName"));
    const QString file = WindowsPath::toPosix(name);
    // Relative names count from the profile's folder: a name "data\kv.db" becomes the folder plus
    // its converted form.
    return WindowsPath::isAbsolute(name) ? file : folder + file;
}

} // namespace

void ServerEnvironment::setDatabasePath(const QString& filePath)
{
    QMutexLocker lock(&pathMutex());
    overridePath() = filePath;
}

QString ServerEnvironment::clientToken()
{
    // No profile means no token, and the caller gets an empty text.
    if (profilePath().isEmpty())
        return {};
    return IniFile(profilePath()).readString(QStringLiteral("Daemon"), QStringLiteral("ClientToken")).trimmed();
}

QString ServerEnvironment::defaultDemoPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kvt/KVTDEMO.sqlite");
}

QString ServerEnvironment::databasePath()
{
    {
        QMutexLocker lock(&pathMutex());
        // The override wins; the lock is released before the profile is read, so slow registry and
        // file reads do not hold it.
        if (!overridePath().isEmpty())
            return overridePath();
    }
    const QString fromProfile = profileDatabasePath();
    return fromProfile.isEmpty() ? defaultDemoPath() : fromProfile;
}

QString ServerEnvironment::preparedDatabasePath()
{
    const QString path = databasePath();
    if (DatabaseLocation::isPostgreSql(path)) {
        // Once per process and location; concurrent first starts elsewhere
        // write the same rows, which the upserts make harmless.
        static QMutex preparation;
        static QSet<QString> prepared;
        QMutexLocker lock(&preparation);
        // A location is added only after DemoData::ensure returns, so if ensure throws, a later
        // call tries again.
        if (!prepared.contains(path)) {
            DemoData::ensure(path);
            prepared.insert(path);
        }
        return path;
    }
    // The existence check is outside the lock: two callers that both find the file missing both
    // run ensure, one after the other.
    if (!QFileInfo::exists(path)) {
        // Two objects of one client may arrive here together; one fills, the other waits.
        static QMutex creation;
        QMutexLocker lock(&creation);
        // Creates any missing parent folders before the file is filled.
        QDir().mkpath(QFileInfo(path).absolutePath());
        DemoData::ensure(path);
    }
    return path;
}

} // namespace kv::server
