// A temporary installation laid out as the registry describes it: a registry file
// (named through KVT_REGISTRY) whose key "Software\KVT\Keelson" points at a client
// and a server folder in a temporary folder, and the system code page fixed for
// the test. Profile and log tests build their world on it.
#pragma once

#include "support/ScopedEnvironmentVariable.h"
#include "platform/system/SystemInfo.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace kvtest {

class ProfileInstallation {
public:
    struct Layout {
        bool withKey = true;
        bool withClientPath = true;
        bool withServerPath = true;
        QByteArray profileType = "0";
        int systemCodePage = 936;
    };

    ProfileInstallation() : ProfileInstallation(Layout{}) {}
    explicit ProfileInstallation(const Layout& layout)
    {
        kv::SystemInfo::setSystemCodePage(layout.systemCodePage);
        QByteArray text = "[CLSID\\VOVEZ01O.Class1]\nLibrary=/nowhere.so\n";
        if (layout.withKey) {
            text += "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\n";
            if (layout.withClientPath)
                text += "ClientPath=" + clientFolder().toUtf8() + "\n";
            if (layout.withServerPath)
                text += "ServerPath=" + serverFolder().toUtf8() + "\n";
            text += "ProfileType=" + layout.profileType + "\n";
        }
        writeRegistry(text);
    }
    ~ProfileInstallation() { kv::SystemInfo::setSystemCodePage(std::nullopt); }

    QString clientFolder() const { return folder.filePath("client"); }
    QString serverFolder() const { return folder.filePath("server"); }

    void writeRegistry(const QByteArray& text)
    {
        registry.reset();
        registry = std::make_unique<ScopedEnvironmentVariable>("KVT_REGISTRY",
                                                               folder.writeFile("registry.ini", text).toUtf8());
    }
    QString writeClientFile(const QString& relative, const QByteArray& bytes) const
    {
        return folder.writeFile("client/" + relative, bytes);
    }
    QString writeServerFile(const QString& relative, const QByteArray& bytes) const
    {
        return folder.writeFile("server/" + relative, bytes);
    }

    TempDir folder;

private:
    std::unique_ptr<ScopedEnvironmentVariable> registry;
};

} // namespace kvtest
