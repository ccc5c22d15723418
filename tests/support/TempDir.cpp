/*
 * Wraps one QTemporaryDir, and the constructor throws rather than hand a test an unusable folder.
 * Every path is resolved inside that folder. writeFile creates missing parent folders and
 * truncates an existing file, and readFile returns empty bytes for a file it cannot open.
 */
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace kvtest {

TempDir::TempDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempDir::path() const { return dir_.path(); }

QString TempDir::filePath(const QString& relative) const { return dir_.filePath(relative); }

QString TempDir::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString fullPath = filePath(relative);
    // Parent folders come first, so a path such as "client/Log/a.log" can be written into an empty
    // folder.
    QDir().mkpath(QFileInfo(fullPath).absolutePath());
    QFile file(fullPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + fullPath.toStdString());
    file.write(bytes);
    return fullPath;
}

QByteArray TempDir::readFile(const QString& relative) const
{
    QFile file(filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace kvtest
