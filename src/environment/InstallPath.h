// InstallPath: where this installation lives and how its folders are laid out, as
// the machine registry key "Software\KVT\Keelson" tells (values "ClientPath",
// "ServerPath", "ProfileType"), for the profile readers and the log writers.
//
// Paths stay in the system's notation here (folders end in "\"); whoever opens a
// file maps the path through kv::WindowsPath. The registry is read afresh on each
// call; an undecodable registry file raises kv::EncodingError, which the log
// writers catch and the profile readers pass on. Nothing here writes.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Registry "ClientPath", else "ServerPath"; empty when neither is set.
QString GetInstallPath();

namespace kv {

class IniFile;

QString keelsonRegistryKey();                       // "HKEY_LOCAL_MACHINE\Software\KVT\Keelson"
bool keelsonRegistryKeyExists();
QString readKeelsonValue(const QString& valueName); // empty when missing
// Every value of the key from one read, by value name in lower case; nullopt
// when the key does not exist.
std::optional<QHash<QString, QString>> readKeelsonValues();

// "0" or empty: one shared profile; anything else: a profile folder per user.
bool usesPerUserProfiles(const QString& profileType);
// The user name that names a per-user profile folder (at most 32 characters).
QString profileUserName();

// The profile file in the profile folder, else the one in the installation folder.
QString locateProfileFile(const QString& profileFolder, const QString& installFolder, const QString& fileName);

// Package folders of a [WorkDLLPath] section: each value with a trailing "\" and made
// absolute against the installation folder. A value with a drive, a "\\" share prefix
// or a POSIX root ("/") is absolute already; a leading "\" is dropped before the
// installation folder is put in front. No values give installFolder + defaultFolder.
QStringList resolvePackageFolders(const QStringList& values, const QString& installFolder,
                                  const QString& defaultFolder);
// The same for the [WorkDLLPath] section of a profile.
QStringList readPackageFolders(const IniFile& profile, const QString& installFolder, const QString& defaultFolder);

} // namespace kv
