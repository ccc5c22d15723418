/*
 * Finds and reads the log files a client installation writes under its folder, for tests that
 * check alert text and daily file names.
 */
#include "support/LogFiles.h"

#include <QDir>
#include <QFile>

namespace kvtest {

QStringList logFileNames(const QString& folder, const QString& prefix)
{
    // Only regular files matching prefix*, sorted by name, so concatenated text comes in a stable
    // order.
    return QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
}

QString alertLogText(const QString& clientFolder, const QString& source)
{
    const QString folder = clientFolder + QStringLiteral("/Log");
    QString all;
    // A missing Log folder yields no names, so the result is empty; files that fail to open are
    // skipped.
    for (const QString& name : logFileNames(folder, QStringLiteral("Alert_") + source + QLatin1Char('_'))) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    return all;
}

bool isDailyFileName(const QString& name, const QString& prefix, const QString& suffix, QDate before, QDate after)
{
    const QString format = QStringLiteral("yyyyMMdd");
    // Accepts the name stamped with either date, so a file written on either side of a day change
    // matches.
    return name == prefix + before.toString(format) + suffix || name == prefix + after.toString(format) + suffix;
}

} // namespace kvtest
