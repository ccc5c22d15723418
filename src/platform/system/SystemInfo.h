// SystemInfo: the facts about the running process and machine that the system
// asks its platform for: which library a piece of code lives in, which program is
// running, who the user is, the system code page, the temporary folder; and two
// small services, opening a file with its default application and the beep.
//
// The system code page is what the system calls the ANSI code page: 936 for a
// simplified-Chinese locale (zh_CN, zh_SG, or a GBK/GB2312/GB18030 character set),
// 950 for a traditional one (zh_TW, zh_HK, zh_MO, or a Big5 character set), 437 for
// anything else. The locale is read from LC_ALL, LC_CTYPE and LANG in that order.
// The environment variable KVT_CODEPAGE overrides the locale, and
// setSystemCodePage overrides both (tests); an override may name any number,
// such as 1252, and callers treat everything but 936 and 950 as 437.
//
// Paths returned are POSIX paths. Nothing here raises.
#pragma once

#include <QString>
#include <optional>

namespace kv {

class SystemInfo {
public:
    // Full path of the shared library (or program) that contains the given address,
    // e.g. the address of a function of the calling library; empty when unknown.
    static QString libraryPath(const void* addressInLibrary);
    // Full path of the running program's executable.
    static QString programFilePath();
    static QString userName();

    static int systemCodePage();
    static void setSystemCodePage(std::optional<int> codePage);
    static int codePageForLocale(const QString& localeName);

    // The folder for temporary files, without a trailing separator.
    static QString tempFolder();

    // Starts the desktop's default application for the file, detached. False when
    // the file does not exist or no opener could be started.
    static bool openWithDefaultApplication(const QString& filePath);

    // Rings the terminal bell when there is a terminal; otherwise does nothing.
    static void beep();
};

} // namespace kv
