/*
 * Answers questions about the running process and machine from POSIX and Linux sources: dladdr for
 * the library holding an address, /proc/self/exe for the program, the password database for the
 * user, and the environment for the code page. systemCodePage checks three sources in order: an
 * in-process override set by setSystemCodePage, then KVT_CODEPAGE, then the locale variables. The
 * override is an atomic, so one thread can set it while others read it without a lock. The
 * remaining helpers hand off to Qt, xdg-open or a write to stderr.
 */
#include "platform/system/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace kv {
namespace {

// Zero means no override, so setSystemCodePage(std::nullopt) and setSystemCodePage(0) both clear
// it.
constexpr int NoOverride = 0;
std::atomic<int> codePageOverride{NoOverride};

QString localeName()
{
    // The first non-empty variable wins, following POSIX precedence. When all three are unset the
    // result is empty, and codePageForLocale maps that to 437.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

QString SystemInfo::libraryPath(const void* addressInLibrary)
{
    Dl_info info{};
    if (addressInLibrary == nullptr || dladdr(addressInLibrary, &info) == 0 || info.dli_fname == nullptr
        || info.dli_fname[0] == '\0')
        return {};
    const QString path = QString::fromLocal8Bit(info.dli_fname);
    // The main program reports the name it was started with; the running binary is the same file.
    const QFileInfo file(path);
    if (!file.exists())
        return programFilePath();
    return file.absoluteFilePath();
}

QString SystemInfo::programFilePath()
{
    // On Linux this link points at the running binary, so its target is an absolute path.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString SystemInfo::userName()
{
    // sysconf gives -1 when it has no suggestion, and 16384 bytes are used instead. If the buffer
    // is still too small, getpwuid_r fails and the environment is used.
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // found stays null when the password database has no entry for the effective user; then USER,
    // then LOGNAME, is used, and the result may be empty.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return QString::fromLocal8Bit(found->pw_name);
    const QString fromEnvironment = qEnvironmentVariable("USER");
    return fromEnvironment.isEmpty() ? qEnvironmentVariable("LOGNAME") : fromEnvironment;
}

int SystemInfo::systemCodePage()
{
    if (const int overridden = codePageOverride.load(); overridden != NoOverride)
        return overridden;
    bool isNumber = false;
    // The value is trimmed and parsed as decimal: " 950 " gives 950, while "abc", "0" or "-5" fall
    // through to the locale.
    const int fromEnvironment = qEnvironmentVariable("KVT_CODEPAGE").trimmed().toInt(&isNumber);
    if (isNumber && fromEnvironment > 0)
        return fromEnvironment;
    return codePageForLocale(localeName());
}

void SystemInfo::setSystemCodePage(std::optional<int> codePage)
{
    codePageOverride.store(codePage.value_or(NoOverride));
}

int SystemInfo::codePageForLocale(const QString& name)
{
    // "zh_CN.GB18030@modifier": language_territory, then the character set.
    const QString withoutModifier = name.section(u'@', 0, 0);
    // Example: "zh-TW.Big5-HKSCS@x" gives territory "zh_tw" and character set "big5hkscs", so the
    // result is 950.
    const QString territory = withoutModifier.section(u'.', 0, 0).toLower().replace(u'-', u'_');
    const QString characterSet = withoutModifier.section(u'.', 1).toLower().remove(u'-');
    // The character set is checked before the territory, so "en_US.GBK" gives 936 even though
    // en_US is not a Chinese territory.
    if (characterSet.startsWith(QLatin1String("gb")))
        return 936;
    if (characterSet.startsWith(QLatin1String("big5")))
        return 950;
    if (territory == QLatin1String("zh_cn") || territory == QLatin1String("zh_sg"))
        return 936;
    if (territory == QLatin1String("zh_tw") || territory == QLatin1String("zh_hk") || territory == QLatin1String("zh_mo"))
        return 950;
    // This covers everything unmatched, including an empty name and "C.UTF-8", whose character set
    // becomes "utf8".
    return 437;
}

QString SystemInfo::tempFolder()
{
    return QDir::tempPath();
}

bool SystemInfo::openWithDefaultApplication(const QString& filePath)
{
    const QFileInfo file(filePath);
    if (!file.exists())
        return false;
    // Only the start of xdg-open is checked; its exit status is never waited for.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {file.absoluteFilePath()});
}

void SystemInfo::beep()
{
    // The bell goes out only when stderr is a terminal, so no '\a' lands in a redirected log or
    // pipe. The write's result is ignored because nothing is done on failure.
    if (isatty(STDERR_FILENO) == 1) {
        const char bell = '\a';
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, &bell, 1);
    }
}

} // namespace kv
