// A temporary installation laid out as the registry describes it: a registry file
// (named through KVT_REGISTRY, written by the one installation writer) whose key
// "Software\KVT\Keelson" points at a client and a server folder in a temporary
// folder, and the system code page fixed for the test. The folders start empty:
// profile and log tests write the files they are about. The registered server
// library does not exist, so nothing loads the real server objects by accident.
#pragma once

#include "support/ScopedEnvironmentVariable.h"
#include "support/TempDir.h"
#include "support/installation/InstallationWriter.h"
#include "platform/system/SystemInfo.h"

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
        : writer_(folder.path(), registryLayout(layout))
    {
        kv::SystemInfo::setSystemCodePage(layout.systemCodePage);
        writer_.writeRegistry();
        pointAtRegistry();
    }
    ~ProfileInstallation() { kv::SystemInfo::setSystemCodePage(std::nullopt); }

    QString clientFolder() const { return writer_.clientFolder(); }
    QString serverFolder() const { return writer_.serverFolder(); }

    // Replaces the registry file with `text`, for tests of what a registry may hold.
    void writeRegistry(const QByteArray& text)
    {
        folder.writeFile("registry.ini", text);
        pointAtRegistry();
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
    static InstallationLayout registryLayout(const Layout& layout)
    {
        InstallationLayout registry;
        registry.withKey = layout.withKey;
        registry.withClientPath = layout.withClientPath;
        registry.withServerPath = layout.withServerPath;
        registry.profileType = QString::fromUtf8(layout.profileType);
        registry.serverLibrary = QStringLiteral("/nowhere.so");
        registry.withClientFolder = false;
        registry.withServerFolder = false;
        return registry;
    }

    void pointAtRegistry()
    {
        registry_.reset();
        registry_ = std::make_unique<ScopedEnvironmentVariable>("KVT_REGISTRY", writer_.registryPath().toUtf8());
    }

    InstallationWriter writer_;
    std::unique_ptr<ScopedEnvironmentVariable> registry_;
};

} // namespace kvtest
