// A temporary folder for one test, removed afterwards, with small helpers to lay
// out files in it. Tests that touch the file system build their world here.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kvtest {

class TempDir {
public:
    TempDir();
    QString path() const;
    QString filePath(const QString& relative) const;
    // Writes bytes exactly as given (legacy encodings stay untouched), creating folders.
    QString writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

} // namespace kvtest
