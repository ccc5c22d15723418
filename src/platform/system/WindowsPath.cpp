/*
 * Converts paths in Windows notation to POSIX form. Backslashes become slashes, runs of separators
 * shrink to one, and a leading drive letter is dropped. A drive-rooted Temp or Windows\Temp folder
 * is moved onto Qt's temporary folder. The helpers only ever see a path whose drive is already
 * gone.
 */
#include "platform/system/WindowsPath.h"

#include <QDir>

namespace kv {
namespace {

// Windows folders for temporary files that a POSIX system keeps elsewhere.
constexpr const char16_t* TemporaryFolders[] = {u"/Temp", u"/Windows/Temp"};

QString collapseSeparators(const QString& path)
{
    QString result;
    result.reserve(path.size());
    for (const QChar character : path) {
        // A slash is kept only when the output does not already end in one, so "//a///b" becomes
        // "/a/b".
        if (character == u'/' && result.endsWith(u'/'))
            continue;
        result.append(character);
    }
    return result;
}

// Maps "/Temp" or "/Temp/..." (after the drive was dropped) onto the temporary folder.
QString mapTemporaryFolder(const QString& path)
{
    for (const char16_t* folder : TemporaryFolders) {
        const QString prefix = QString::fromUtf16(folder);
        if (!path.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString rest = path.mid(prefix.size());
        // The prefix must end the path or be followed by "/", so "/Temporary" is left alone.
        // "/temp/x" (case ignored) becomes tempPath + "//x", which collapses to tempPath + "/x".
        if (rest.isEmpty() || rest.startsWith(u'/'))
            return collapseSeparators(QDir::tempPath() + u'/' + rest);
    }
    return path;
}

} // namespace

bool WindowsPath::hasDrivePrefix(const QString& path)
{
    // Only an ASCII letter followed by a colon counts, so "1:" and a non-Latin letter do not; no
    // separator is needed after the colon.
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter() && path.at(0).unicode() < 128;
}

QString WindowsPath::toPosix(const QString& path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    if (hasDrivePrefix(result)) {
        // The two drive characters are dropped and the rest is rooted: "D:/KVT/Client/" becomes
        // "/KVT/Client/", and "C:foo" becomes "/foo".
        result = collapseSeparators(u'/' + result.mid(2));
        return mapTemporaryFolder(result);
    }
    return collapseSeparators(result);
}

bool WindowsPath::isAbsolute(const QString& path)
{
    return hasDrivePrefix(path) || path.startsWith(QLatin1String("\\\\")) || path.startsWith(u'/');
}

QString WindowsPath::withTrailingSeparator(const QString& path)
{
    if (path.endsWith(u'\\') || path.endsWith(u'/'))
        return path;
    return path + u'\\';
}

} // namespace kv
