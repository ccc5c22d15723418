// TestCertificate: a self-signed certificate and its key for one loop-back
// address, made with the openssl tool in a temporary folder, for suites that
// start a daemon speaking HTTPS. `made` is false when the tool failed.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

namespace kvtest {

struct TestCertificate {
    explicit TestCertificate(const QString& address)
    {
        certificate = folder.filePath(QStringLiteral("daemon.crt"));
        key = folder.filePath(QStringLiteral("daemon.key"));
        const QString command = QStringLiteral("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=%1 "
                                               "-addext subjectAltName=IP:%1 -keyout '%2' -out '%3' 2>/dev/null")
                                    .arg(address, key, certificate);
        made = std::system(command.toLocal8Bit().constData()) == 0;
    }
    QTemporaryDir folder;
    QString certificate;
    QString key;
    bool made = false;
};

} // namespace kvtest
