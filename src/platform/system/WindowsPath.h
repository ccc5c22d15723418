// WindowsPath: the one place where paths in the system's own notation become
// POSIX paths. The system composes file names the Windows way: folders end in
// "\", pieces are joined with "\", and a few fall-backs name drive folders such
// as "C:\Temp". Profiles and the registry may hold either notation.
//
// toPosix turns every "\" into "/", collapses repeated separators (a "\\server"
// share prefix included, as Linux has no shares), maps the Windows temporary
// folders ("C:\Temp", "C:\Windows\Temp", any drive letter) onto the system's
// temporary folder and drops any other drive letter, so "D:\KVT\Client\" becomes
// "/KVT/Client/". A POSIX path passes unchanged. It never resolves "." or "..",
// never touches the file system, and keeps a trailing separator.
#pragma once

#include <QString>

namespace kv {

class WindowsPath {
public:
    static QString toPosix(const QString& path);

    // True for a drive prefix ("C:"), a share prefix ("\\") or a POSIX root ("/").
    // A single leading "\" is not absolute: the system reads it as relative to
    // its installation folder.
    static bool isAbsolute(const QString& path);

    // Appends "\" unless the path already ends in "\" or "/".
    static QString withTrailingSeparator(const QString& path);

    static bool hasDrivePrefix(const QString& path);
};

} // namespace kv
