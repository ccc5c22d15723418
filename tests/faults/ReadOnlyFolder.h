// ReadOnlyFolder: makes a folder read-only for its lifetime, the way a user's
// share or a locked-down installation is. Root ignores permissions, so when the
// tests run as root this thread also works under an unprivileged file-system
// identity meanwhile (setfsuid acts on the calling thread only); the folders
// leading to it are opened for reading so that the rest of the installation
// stays readable to that identity.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <sys/fsuid.h>
#include <unistd.h>

namespace kvtest {

class ReadOnlyFolder {
public:
    // `readableFrom`: the top folder of the installation, made readable for all.
    ReadOnlyFolder(const QString& folder, const QString& readableFrom) : folder_(folder)
    {
        QDir().mkpath(folder);
        for (QString path = folder; path.startsWith(readableFrom); path = QFileInfo(path).absolutePath()) {
            QFile::setPermissions(path, readableFolder);
            if (path == readableFrom)
                break;
        }
        QFile::setPermissions(folder, readOnlyFolder);
        if (::geteuid() == 0)
            previousFsuid_ = ::setfsuid(unprivilegedUser);
    }
    ~ReadOnlyFolder()
    {
        if (previousFsuid_ >= 0)
            ::setfsuid(uid_t(previousFsuid_));
        QFile::setPermissions(folder_, readableFolder);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    static constexpr uid_t unprivilegedUser = 65534;
    static constexpr QFile::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    static constexpr QFile::Permissions readableFolder = readOnlyFolder | QFile::WriteOwner;

    QString folder_;
    int previousFsuid_ = -1;
};

} // namespace kvtest
