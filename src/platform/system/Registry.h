// Registry: the read-only registry of this installation, kept as an INI-style text
// file, because the system's configuration names registry keys and values.
//
// The file is named by the environment variable KVT_REGISTRY; when it is unset,
// the default is "$XDG_CONFIG_HOME/kvt/registry.ini" (XDG_CONFIG_HOME defaulting
// to ~/.config). A section is a full key path, e.g.
//   [HKEY_LOCAL_MACHINE\Software\KVT\Keelson]
//   ClientPath=/opt/kvt/client
// Key paths and value names compare without regard to case. The file is read
// afresh on each call (it is small, and an installer may change it at any time);
// a missing file reads as an empty registry, a file that is neither UTF-8 nor GBK
// raises EncodingError (see IniFile). Nothing here writes.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class Registry {
public:
    static QString filePath();
    static bool keyExists(const QString& keyPath);
    static std::optional<QString> readString(const QString& keyPath, const QString& valueName);
    static QStringList valueNames(const QString& keyPath);
    // Every value of one key from one read of the file, by value name in lower
    // case; nullopt when the key does not exist.
    static std::optional<QHash<QString, QString>> readValues(const QString& keyPath);
};

} // namespace kv
