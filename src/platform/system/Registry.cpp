/*
 * Looks up registry keys and values in a text file by opening a new IniFile on every call, so each
 * public method reads the file once and sees any change made since the last call. sectionOf
 * matches a key path to a section, ignoring case and trailing backslashes. Each reader then works
 * only inside that section, and a key path with no matching section reads as absent.
 */
#include "platform/system/Registry.h"

#include "platform/system/IniFile.h"

#include <QDir>

namespace kv {
namespace {

// "HKEY_LOCAL_MACHINE\Software\KVT\Keelson\" and "...\Keelson" name the same key.
QString normalisedKeyPath(const QString& keyPath)
{
    QString path = keyPath.trimmed();
    // Every trailing backslash goes, so "A\B\\" becomes "A\B"; a path made only of backslashes
    // becomes empty.
    while (path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

// The section of the registry file that holds keyPath, or an empty string.
QString sectionOf(const IniFile& file, const QString& keyPath)
{
    const QString wanted = normalisedKeyPath(keyPath);
    // An empty wanted path returns at once, so it never matches a section whose name trims to
    // nothing.
    if (wanted.isEmpty())
        return {};
    // The first section returned by sections() that matches is used; later sections of the same
    // normalised name are never read.
    for (const QString& section : file.sections())
        if (normalisedKeyPath(section).compare(wanted, Qt::CaseInsensitive) == 0)
            return section;
    return {};
}

} // namespace

QString Registry::filePath()
{
    // A non-empty KVT_REGISTRY is used exactly as given.
    const QString named = qEnvironmentVariable("KVT_REGISTRY");
    if (!named.isEmpty())
        return named;
    QString configFolder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configFolder.isEmpty())
        configFolder = QDir::homePath() + QStringLiteral("/.config");
    return configFolder + QStringLiteral("/kvt/registry.ini");
}

bool Registry::keyExists(const QString& keyPath)
{
    const IniFile file(filePath());
    return !sectionOf(file, keyPath).isEmpty();
}

std::optional<QString> Registry::readString(const QString& keyPath, const QString& valueName)
{
    const IniFile file(filePath());
    const QString section = sectionOf(file, keyPath);
    // The keyExists check tells a missing value apart from a value that is present but empty,
    // which readString alone would return the same way.
    if (section.isEmpty() || !file.keyExists(section, valueName))
        return std::nullopt;
    return file.readString(section, valueName);
}

std::optional<QHash<QString, QString>> Registry::readValues(const QString& keyPath)
{
    const IniFile file(filePath());
    const QString section = sectionOf(file, keyPath);
    if (section.isEmpty())
        return std::nullopt;
    QHash<QString, QString> values;
    for (const QString& name : file.readSection(section))
        values.insert(name.toLower(), file.readString(section, name));
    return values;
}

QStringList Registry::valueNames(const QString& keyPath)
{
    const IniFile file(filePath());
    const QString section = sectionOf(file, keyPath);
    return section.isEmpty() ? QStringList() : file.readSection(section);
}

} // namespace kv
