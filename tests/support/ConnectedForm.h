// ConnectedForm: a hosted form (the form root unless a descendant is named)
// with a data module of the given class, the demo user's session and a client
// profile naming one server, for the data-module and fault suites that talk to
// the reference application server (in process on 127.0.0.1 or through its
// daemon). The server objects read `databasePath`.
//
// The form owns the module (Qt parent); the form is freed when the fixture ends,
// unless a test freed it first. Suites that use it link the forms level and the
// application server library.
#pragma once

#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerEnvironment.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmRadical.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/dataset/TSocketConnection.h"
#include "support/LogFiles.h"
#include "support/ProfileInstallation.h"

#include <QPointer>
#include <QString>

namespace kvtest {

template <typename Module, typename Form = TfrmRadical>
class ConnectedForm {
public:
    struct Session {
        QString user = kv::server::DemoIdentity::user;
        QString sysInfo;   // the broker's SysInfo lines, e.g. "SYS150=Y"
    };

    ConnectedForm(const QString& databasePath, const QString& address, int port, const QString& moduleName,
                  const Session& session)
    {
        kv::server::ServerEnvironment::setDatabasePath(databasePath);
        installation.writeClientFile("KeelsonC.ini", QStringLiteral("[Server Information]\nComputerName=%1\nServerPort=%2\n")
                                                         .arg(address)
                                                         .arg(port)
                                                         .toUtf8());
        form = new Form;
        form->SetModuleFileName("/opt/kvt/Venq31c.so");
        form->FormCreate();
        module = new Module(form);
        module->setObjectName(moduleName);
        // The module's own data module names its server object.
        module->MIDAS()->SetServerName(TdmRadical::MainServerProgId);
        form->SetDataModule(module);
        TBrokers& brokers = *form->Brokers();
        brokers.UserID = session.user;
        brokers.Company = kv::server::DemoIdentity::company;
        brokers.DBName = kv::server::DemoIdentity::databaseName;
        brokers.ProgramID = kv::server::DemoIdentity::program;
        if (!session.sysInfo.isEmpty())
            brokers.SysInfo.setText(session.sysInfo);
        module->SetBrokers(&brokers);
    }
    ~ConnectedForm()
    {
        if (form)
            form->Free();
        kv::server::ServerEnvironment::setDatabasePath({});
    }
    ConnectedForm(const ConnectedForm&) = delete;
    ConnectedForm& operator=(const ConnectedForm&) = delete;

    QString logText(const QString& source) const { return alertLogText(installation.clientFolder(), source); }

    ProfileInstallation installation;
    QPointer<Form> form;
    Module* module = nullptr;
};

} // namespace kvtest
