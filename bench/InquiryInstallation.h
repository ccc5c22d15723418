// InquiryInstallation: a workstation for the inquiry benchmarks in a temporary
// folder, laid out by the one installation writer (the client and server
// folders, the registry pointing at them and the demo company's database), and
// the reference shell's pieces that start the module as the shell does (its
// module host, work-centre manager and dialogs).
//
// The client reaches the server objects at 127.0.0.1:211, which creates them in
// process; `useServer` points it at a network daemon instead, for the forms
// started afterwards. Construction raises std::runtime_error when a file cannot
// be written or the module library cannot be loaded. Both live on the GUI thread.
#pragma once

#include "shell/ModuleHost.h"
#include "shell/commands/ShellDialogs.h"
#include "shell/WorkCenterManager.h"

#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "support/installation/InstallationWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kvbench {

class InquiryInstallation {
public:
    // `addRows` adds to the demo company's database before anything opens it.
    explicit InquiryInstallation(const std::function<void(kv::server::Database&)>& addRows = {})
        : writer_(folder_.path(), layout())
    {
        writer_.write();
        writer_.writeDemoCompany(kvtest::InstallationWriter::DemoCompany::Fresh, addRows);
        qputenv("KVT_REGISTRY", writer_.registryPath().toUtf8());
        qputenv("KVT_CODEPAGE", "936");
    }

    QString databasePath() const { return writer_.databaseLocation(); }
    QString folderPath() const { return folder_.path(); }

    void useServer(const QString& address, int port) { writer_.useServer(address, port); }

private:
    static kvtest::InstallationLayout layout()
    {
        kvtest::InstallationLayout layout;
        layout.serverLibrary = QCoreApplication::applicationDirPath() + QStringLiteral("/libkvappserver.so");
        return layout;
    }

    QTemporaryDir folder_;
    kvtest::InstallationWriter writer_;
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
