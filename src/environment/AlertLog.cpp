/*
 * Builds the names of the alert and generator log files and appends one stamped line to them.
 * alertLogFolder and generatorLogFolder ask for the install path again on every call, strip
 * trailing separators and add the Log folder. The writers add a period or day stamp to form the
 * file name and pass one line to appendLine, which creates the folder, appends UTF-8 text and
 * closes the file. Each writer wraps its work in a catch-all, so a thrown error becomes false
 * instead of escaping.
 */
#include "environment/AlertLog.h"

#include "environment/InstallPath.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/WindowsPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <exception>

namespace {

// Starts with a backslash so that it joins a folder whose trailing separators were stripped; names
// stay in Windows notation until appendLine converts them.
const QString LogFolderName = QStringLiteral("\\Log");
// The folder the system falls back on when it cannot read the registry at all.
const QString LastResortFolder = QStringLiteral("C:\\Temp");

// Picks the stamp from the period code. "M" gives year and month, "Y" the year, and any other
// code, including the default "D" or an unknown one, the full date. A month file therefore
// collects every day of that month.
QString periodStamp(const QString& period, const QDate& date)
{
    if (period == QLatin1String("M"))
        return date.toString(QStringLiteral("yyyyMM"));
    if (period == QLatin1String("Y"))
        return date.toString(QStringLiteral("yyyy"));
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// Removes every trailing slash or backslash, so "C:\App\\" and "C:\App" give the same base before
// LogFolderName is added.
QString withoutTrailingSeparator(QString folder)
{
    while (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// The system's "short date, long time" form, without the time-zone name that
// Qt's long time format carries and the system's never did.
QString localDateTimeText(const QDateTime& now)
{
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // In Qt's format 't' is the time-zone placeholder; removing every 't' drops it, and trimmed
    // then removes the space it leaves behind.
    timeFormat.remove(QLatin1Char('t'));
    return locale.toString(now.date(), QLocale::ShortFormat) + u' ' + locale.toString(now.time(), timeFormat.trimmed());
}

// Creates the folder of the file when missing and appends one line.
bool appendLine(const QString& fileName, const QString& line)
{
    // The name was built in Windows notation, so it is converted before Qt's file classes use it.
    const QString path = kv::WindowsPath::toPosix(fileName);
    // mkpath also succeeds when the folder already exists; when it fails, no write is tried.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = (line + u'\n').toUtf8();
    // A short write counts as a failure, and error() is checked after close so that a failure
    // reported only while flushing is caught too.
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace

namespace kv {

QString alertLogFolder()
{
    QString installFolder;
    try {
        // A thrown error is treated like an empty answer, so both cases fall back to the running
        // program's own folder.
        installFolder = GetInstallPath();
    } catch (const std::exception&) {
        installFolder.clear();
    }
    if (installFolder.isEmpty())
        installFolder = QFileInfo(SystemInfo::programFilePath()).absolutePath();
    return withoutTrailingSeparator(installFolder) + LogFolderName;
}

QString generatorLogFolder()
{
    QString folder;
    try {
        folder = GetInstallPath();
        if (folder.isEmpty())
            folder = SystemInfo::tempFolder();
        if (folder.isEmpty())
            folder = LastResortFolder;
    } catch (const std::exception&) {
        // Unlike alertLogFolder, a thrown error skips the temporary folder and goes straight to
        // the fixed fallback.
        folder = LastResortFolder;
    }
    return withoutTrailingSeparator(folder) + LogFolderName;
}

} // namespace kv

bool WriteAlertLog(const QString& source, const QString& message, const QString& period)
{
    return WriteAlertLog(source, message, period, QDateTime::currentDateTime());
}

bool WriteAlertLog(const QString& source, const QString& message, const QString& period, const QDateTime& now)
{
    try {
        // The folder is resolved inside the try, so an error thrown while finding it also ends as
        // false.
        QString fileName = kv::alertLogFolder() + QStringLiteral("\\Alert_") + source + u'_' + periodStamp(period, now.date());
        // A source holding a dot gets no suffix: source "Sync.txt" with period "Y" yields
        // "Alert_Sync.txt_" followed by the year, and nothing more.
        if (!source.contains(u'.'))
            fileName += QStringLiteral(".log");
        const QString stamp = now.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss:zzz"));
        return appendLine(fileName, u'[' + stamp + QStringLiteral("] ") + message);
    } catch (...) {
        return false;
    }
}

bool WriteGeneratorLog(const QString& text)
{
    return WriteGeneratorLog(text, QDateTime::currentDateTime());
}

bool WriteGeneratorLog(const QString& text, const QDateTime& now)
{
    try {
        const QString fileName = kv::generatorLogFolder() + QStringLiteral("\\Alert_OXBOWGenerator_")
                                 + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
        // Unlike WriteAlertLog, the line's stamp follows the system locale rather than a fixed
        // pattern, while the file name always carries a daily stamp.
        return appendLine(fileName, u'[' + localDateTimeText(now) + QStringLiteral("] ") + text);
    } catch (...) {
        return false;
    }
}
