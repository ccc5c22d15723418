// InquiryInstallation: a workstation for the inquiry benchmarks in a temporary
// folder (the client and server folders, the registry pointing at them and the
// demo company's database), and the reference shell's pieces that start the
// module as the shell does (its module host, work-centre manager and dialogs).
//
// The client reaches the server objects at 127.0.0.1:211, which creates them in
// process; `useServer` points it at a network daemon instead, for the forms
// started afterwards. Construction raises std::runtime_error when a file cannot
// be written or the module library cannot be loaded. Both live on the GUI thread.
#pragma once

#include "ModuleHost.h"
#include "ShellDialogs.h"
#include "WorkCenterManager.h"

#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kvbench {

class InquiryInstallation {
public:
    // `addRows` adds to the demo company's database before anything opens it.
    explicit InquiryInstallation(const std::function<void(kv::server::Database&)>& addRows = {})
    {
        const QString root = folder_.path();
        const QString serverLibrary = QCoreApplication::applicationDirPath() + QStringLiteral("/libkvappserver.so");
        QString registry = QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\nClientPath=%1/client\n"
                                          "ServerPath=%1/server\nProfileType=0\n").arg(root);
        for (const char* progId : {"VOVEZ01O.Class1", "KvQueryS.Class1", "F2WindowS.Class1"})
            registry += QStringLiteral("\n[CLSID\\%1]\nLibrary=%2\n").arg(QLatin1String(progId), serverLibrary);
        writeFile(root + QStringLiteral("/registry.ini"), registry);
        useServer(QStringLiteral("127.0.0.1"), 211);
        writeFile(root + QStringLiteral("/server/KeelsonS.ini"),
                  QStringLiteral("[CodePage]\nUICodePage=936\nDBCodePage=936\n\n[DBE Setting]\nMainDBType=SQLITE\n"
                                 "MainDBName=%1\nMainServerName=127.0.0.1\n").arg(databasePath()));
        for (const char* folder : {"client/MultiLanguage", "client/Log", "client/c_Data"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        {
            kv::server::Database database(databasePath());
            kv::server::DemoData::fill(database);
            if (addRows)
                addRows(database);
        }
        qputenv("KVT_REGISTRY", (root + QStringLiteral("/registry.ini")).toUtf8());
        qputenv("KVT_CODEPAGE", "936");
    }

    QString databasePath() const { return folder_.filePath(QStringLiteral("server/demo.db")); }
    QString folderPath() const { return folder_.path(); }

    void useServer(const QString& address, int port)
    {
        writeFile(folder_.filePath(QStringLiteral("client/KeelsonC.ini")),
                  QStringLiteral("[Client Components]\nLangType=CHS\n\n[CodePage]\nUICodePage=936\nDBCodePage=936\n\n"
                                 "[Server Information]\nComputerName=%1\nServerPort=%2\nSupportCallBack=0\n")
                      .arg(address)
                      .arg(port));
    }

private:
    static void writeFile(const QString& path, const QString& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            throw std::runtime_error("cannot write " + path.toStdString());
    }

    QTemporaryDir folder_;
};

struct InquiryShell {
    kvshell::ModuleHost host;
    std::shared_ptr<kvshell::WorkCenterManager> manager =
        std::make_shared<kvshell::WorkCenterManager>(8000, kvshell::MessageCatalogue::fromText(QString()));
    // A box the module shows is printed and answered with its default button, never waited on.
    std::shared_ptr<kvshell::ShellDialogs> dialogs = std::make_shared<kvshell::ShellDialogs>(true);

    InquiryShell()
    {
        kvshell::WorkCenterManager::registerInstance(manager);
        kvshell::ShellDialogs::registerInstance(dialogs);
        QString error;
        if (!host.load(QCoreApplication::applicationDirPath() + QStringLiteral("/Venq31c.so"), &error))
            throw std::runtime_error(error.toStdString());
    }

    static kv::Variant startArray()
    {
        using kv::server::DemoIdentity;
        return kv::Variant::arrayOf({kv::Variant(QLatin1String(DemoIdentity::user)),
                                     kv::Variant(QLatin1String(DemoIdentity::company)),
                                     kv::Variant(QLatin1String(DemoIdentity::databaseName)),
                                     kv::Variant(std::int64_t(0)), kv::Variant::createArray(0, -1)});
    }
};

} // namespace kvbench
