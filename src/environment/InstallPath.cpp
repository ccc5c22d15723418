/*
 * Reads the installation's registry key afresh on each call and derives the installation folder,
 * the profile mode, a profile file's location and the package folders a profile lists. Paths are
 * built by plain string joining in system notation and mapped to POSIX only to test whether a file
 * exists.
 */
#include "environment/InstallPath.h"

#include "platform/system/IniFile.h"
#include "platform/system/Registry.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/WindowsPath.h"

#include <QFileInfo>

namespace {

constexpr qsizetype MaximumProfileUserLength = 32;

} // namespace

QString GetInstallPath()
{
    const QString clientPath = kv::readKeelsonValue(QStringLiteral("ClientPath"));
    // A ClientPath that is missing or empty falls back to ServerPath, since readKeelsonValue
    // answers empty in both cases.
    return clientPath.isEmpty() ? kv::readKeelsonValue(QStringLiteral("ServerPath")) : clientPath;
}

namespace kv {

QString keelsonRegistryKey()
{
    return QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson");
}

bool keelsonRegistryKeyExists()
{
    return Registry::keyExists(keelsonRegistryKey());
}

QString readKeelsonValue(const QString& valueName)
{
    return Registry::readString(keelsonRegistryKey(), valueName).value_or(QString());
}

std::optional<QHash<QString, QString>> readKeelsonValues()
{
    return Registry::readValues(keelsonRegistryKey());
}

bool usesPerUserProfiles(const QString& profileType)
{
    // The value is compared as it stands, with no trimming, so only an exact "0" or an empty
    // string means one shared profile.
    return !profileType.isEmpty() && profileType != QLatin1String("0");
}

QString profileUserName()
{
    return SystemInfo::userName().left(MaximumProfileUserLength);
}

QString locateProfileFile(const QString& profileFolder, const QString& installFolder, const QString& fileName)
{
    // The parts are joined without a separator, so profileFolder must end in "\". The existence
    // test uses the POSIX form, but the path is returned in system notation.
    const QString inProfileFolder = profileFolder + fileName;
    if (QFileInfo::exists(WindowsPath::toPosix(inProfileFolder)))
        return inProfileFolder;
    return installFolder + fileName;
}

QStringList resolvePackageFolders(const QStringList& values, const QString& installFolder,
                                  const QString& defaultFolder)
{
    if (values.isEmpty())
        return {installFolder + defaultFolder};
    QStringList folders;
    for (const QString& value : values) {
        const QString folder = WindowsPath::withTrailingSeparator(value);
        // With installFolder "C:\App\", "D:\Lib" becomes "D:\Lib\", while "\Bin" and "Bin" both
        // become "C:\App\Bin\".
        if (WindowsPath::isAbsolute(folder))
            folders.append(folder);
        else if (folder.startsWith(u'\\'))
            folders.append(installFolder + folder.mid(1));
        else
            folders.append(installFolder + folder);
    }
    return folders;
}

QStringList readPackageFolders(const IniFile& profile, const QString& installFolder, const QString& defaultFolder)
{
    const QString section = QStringLiteral("WorkDLLPath");
    QStringList values;
    for (const QString& key : profile.readSection(section))
        values.append(profile.readString(section, key));
    return resolvePackageFolders(values, installFolder, defaultFolder);
}

} // namespace kv
