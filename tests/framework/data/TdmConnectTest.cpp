// The base data module with its form root against the reference application
// server and the demo company: in process on 127.0.0.1 and through the network
// daemon on another loop-back address. It connects with the client profile's
// first server, opens the supplier heads in packets of MaxRecord() records and
// fetches the next packet at the end, hands the form the rights from the server
// settings, applies changes with the change counter, and keeps pending what a
// failed apply did not save.
#include "DemoServerFixture.h"
#include "support/FirstCell.h"
#include "support/TestDatabase.h"
#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerClasses.h"
#include "appserver/objects/ServerEnvironment.h"
#include "support/ConnectedForm.h"
#include "framework/data/SaveFailureLog.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmBase.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/automation/ClassFactory.h"
#include "platform/dataset/TSocketConnection.h"
#include "support/RowNames.h"

#include <QDate>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using kv::Variant;
using kv::server::DemoIdentity;
using kvtest::DaemonOnLoopback;
using kvtest::demoDatabase;
using kvtest::runSql;
using kvtest::firstCell;
using Route = kvtest::ServerRoute;

namespace {

// A hosted form root with the base data module, the session of the demo user,
// and a client profile naming one server.
class ConnectedForm : public kvtest::ConnectedForm<TdmBase> {
public:
    ConnectedForm(const QString& databasePath, const QString& address, int port, const QString& user = DemoIdentity::user)
        : kvtest::ConnectedForm<TdmBase>(databasePath, address, port, "dmBase", {user, "SYS150=Y"})
    {
    }
};

class TdmConnectTest : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override
    {
        if (GetParam().throughDaemon)
            daemon = std::make_unique<DaemonOnLoopback>(QString::fromLatin1(GetParam().address));
    }
    int port() const { return daemon ? daemon->port : 211; }

    std::unique_ptr<DaemonOnLoopback> daemon;
};

TEST_P(TdmConnectTest, OpensTheHeadInPacketsAndGivesTheFormItsRights)
{
    ConnectedForm session(demoDatabase(), QString::fromLatin1(GetParam().address), port());
    TdmBase& module = *session.module;
    // Data sets bound to a provider open with the connection; the others stay closed.
    auto* savedConditions = new TClientDataSet(&module);
    savedConditions->SetRemoteServer(module.MIDAS());
    savedConditions->SetProviderName("pvdConSave");
    auto* unbound = new TClientDataSet(&module);
    unbound->SetRemoteServer(module.MIDAS());
    // The form connects its data module when it loads the user's rights.
    session.form->LoadUserRights();
    ASSERT_TRUE(module.IsConnected());
    EXPECT_TRUE(savedConditions->Active());
    EXPECT_FALSE(unbound->Active());

    EXPECT_TRUE(module.IsConnected());
    EXPECT_EQ(module.MIDAS()->Address(), GetParam().address);
    EXPECT_EQ(module.MIDAS()->Port(), port());
    EXPECT_TRUE(module.scLookUpData()->Connected());
    EXPECT_EQ(module.scLookUpData()->Address(), GetParam().address);
    EXPECT_EQ(module.MIDAS()->AppServer().toDispatch()->className(), "VovEZ01O.Class1");
    EXPECT_EQ(module.scLookUpData()->AppServer().toDispatch()->className(), "F2WindowS.Class1");
    EXPECT_EQ(module.WhatIs("TODAY"), QDate::currentDate().toString("yyyyMMdd"));

    // Server settings reach the broker, the form and the module.
    TBrokers& brokers = *session.form->Brokers();
    EXPECT_EQ(brokers.MaxRecord(), 40);
    EXPECT_EQ(brokers.UserGroup, "G01");
    EXPECT_EQ(session.form->GroupList(), "G01");
    EXPECT_TRUE(session.form->Rights().test(30));
    EXPECT_FALSE(session.form->Rights().test(31));
    EXPECT_TRUE(session.form->Rights().test(46));
    EXPECT_EQ(module.MainTable, "PURMA");
    EXPECT_EQ(module.KeyFields(), "MA001");
    EXPECT_TRUE(module.MainSelectList.startsWith("MA002,MA012,"));
    EXPECT_TRUE(module.MainSelectList.endsWith(",MA035"));

    // The head: one packet of MaxRecord() records, the next one at the end.
    TClientDataSet& main = *module.cdsMain();
    ASSERT_TRUE(main.Active());
    EXPECT_EQ(main.PacketRecords(), 40);
    EXPECT_EQ(main.RecordCount(), 40);
    EXPECT_EQ(module.RecordCount, 41);
    EXPECT_EQ(main.FieldByName("FLAG")->DisplayLabel(), "标识");
    EXPECT_EQ(main.FieldByName("CREATOR")->DisplayLabel(), "录入者");
    main.Last();
    EXPECT_EQ(main.GetNextPacket(), 1);
    EXPECT_EQ(main.RecordCount(), 41);
    EXPECT_TRUE(module.cdsMainColor()->Active());

    session.form->close();
    EXPECT_FALSE(module.IsConnected());
    EXPECT_FALSE(module.scLookUpData()->Connected());
}

TEST_P(TdmConnectTest, AppliedEditStoresTheNextCounter)
{
    QTemporaryDir folder;
    const QString database = kvtest::demoCopy(kvtest::demoDatabase(), folder.filePath("apply.sqlite"));
    ASSERT_FALSE(database.isEmpty());
    runSql(database, "UPDATE PURMA SET FLAG=7 WHERE MA001='S001'");
    ConnectedForm session(database, QString::fromLatin1(GetParam().address), port());
    TdmBase& module = *session.module;
    ASSERT_TRUE(module.ConnectServer());
    module.Form.mode = [] { return 1; };

    TClientDataSet& main = *module.cdsMain();
    ASSERT_TRUE(main.Locate("MA001", Variant("S001")));
    main.Edit();
    EXPECT_EQ(main.FieldByName("FLAG")->AsInteger(), -8);
    main.FieldByName("MA002")->SetAsString("新简称");
    EXPECT_TRUE(module.ApplyDataSet(main));   // posts the edit, then applies
    EXPECT_EQ(main.FieldByName("FLAG")->AsInteger(), 8);
    EXPECT_EQ(main.ChangeCount(), 0);
    EXPECT_EQ(firstCell(database, "SELECT FLAG FROM PURMA WHERE MA001='S001'"), "8");
    EXPECT_EQ(firstCell(database, "SELECT MODIFIER FROM PURMA WHERE MA001='S001'"), DemoIdentity::user);
    EXPECT_EQ(firstCell(database, "SELECT MODI_DATE FROM PURMA WHERE MA001='S001'"), module.ServerToday());
    EXPECT_EQ(firstCell(database, "SELECT MA002 FROM PURMA WHERE MA001='S001'"), "新简称");
}

TEST_P(TdmConnectTest, FailedApplyLogsAndKeepsTheOtherChangesPending)
{
    QTemporaryDir folder;
    const QString database = kvtest::demoCopy(kvtest::demoDatabase(), folder.filePath("conflict.sqlite"));
    ASSERT_FALSE(database.isEmpty());
    ConnectedForm session(database, QString::fromLatin1(GetParam().address), port());
    TdmBase& module = *session.module;
    ASSERT_TRUE(module.ConnectServer());
    module.Form.mode = [] { return 1; };
    TClientDataSet& main = *module.cdsMain();
    main.OnReconcileError = [&](TClientDataSet&, const EReconcileError& error, TUpdateKind, TReconcileAction&) {
        kv::LogFailedSave(DemoIdentity::program, "保存失败", error);
    };
    for (const char* key : {"S001", "S002", "S003"}) {
        ASSERT_TRUE(main.Locate("MA001", Variant(key)));
        main.Edit();
        main.FieldByName("MA002")->SetAsString(QString("改") + key);
        main.Post();
    }
    // Someone else saves S002 in between (once the server has handed out all
    // heads, so that no reading of it is still open).
    for (TClientDataSet* dataSet : {&main, static_cast<TClientDataSet*>(module.cdsMainColor())}) {
        while (!dataSet->AllRecordsFetched())
            dataSet->GetNextPacket();
    }
    runSql(database, "UPDATE PURMA SET FLAG=FLAG+1 WHERE MA001='S002'");

    EXPECT_FALSE(module.ApplyDataSet(main));
    const QString log = session.logText(DemoIdentity::program);
    EXPECT_TRUE(log.contains("Single保存失败Context :Modify through provider pvdMain")) << log.toStdString();
    EXPECT_TRUE(log.contains("Single保存失败PreviousError :0")) << log.toStdString();
    EXPECT_EQ(log.count('\n'), 2);
    // S001 was saved; S002 failed and S003 was never tried: both wait with their values.
    EXPECT_EQ(firstCell(database, "SELECT MA002 FROM PURMA WHERE MA001='S001'"), "改S001");
    EXPECT_EQ(main.ChangeCount(), 2);
    ASSERT_TRUE(main.Locate("MA001", Variant("S003")));
    EXPECT_EQ(main.FieldByName("MA002")->AsString(), "改S003");
    EXPECT_EQ(main.UpdateStatus(), usModified);
}

TEST_P(TdmConnectTest, ApplyThatRaisesIsLoggedAndRaisedAgain)
{
    QTemporaryDir folder;
    const QString database = kvtest::demoCopy(kvtest::demoDatabase(), folder.filePath("raise.sqlite"));
    ASSERT_FALSE(database.isEmpty());
    ConnectedForm session(database, QString::fromLatin1(GetParam().address), port());
    TdmBase& module = *session.module;
    ASSERT_TRUE(module.ConnectServer());
    TClientDataSet& main = *module.cdsMain();
    main.Edit();
    main.FieldByName("MA002")->SetAsString("改");
    main.SetProviderName("pvdNowhere");
    EXPECT_ANY_THROW(module.ApplyDataSet(main));
    EXPECT_TRUE(session.logText("Class knlRadical-311").contains("pvdNowhere")) << session.logText("Class knlRadical-311").toStdString();
    EXPECT_EQ(main.ChangeCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Routes, TdmConnectTest,
                         ::testing::Values(Route{"InProcess", "127.0.0.1", false},
                                           Route{"ThroughDaemon", "127.0.0.2", true}),
                         kvtest::RowName());

struct ConnectFailure {
    const char* name;
    QByteArray profile;
    QString user;
    QString error;   // empty: no exception, the login is refused
};

TEST(TdmConnectFailures, RefusedLoginAndUnreachableServers)
{
    const ConnectFailure cases[] = {
        {"UnknownUserIsRefused", "[Server Information]\nComputerName=127.0.0.1\n", "NOBODY", ""},
        {"ProfileWithoutServer", "[Server Information]\nComputerName=;\n", DemoIdentity::user,
         "MIDAS: no server address to connect to"},
        {"NothingListening", "[Server Information]\nComputerName=127.0.0.3\nServerPort=1\n", DemoIdentity::user,
         "Application server 127.0.0.3:1 unreachable"},
    };
    for (const ConnectFailure& row : cases) {
        SCOPED_TRACE(row.name);
        ConnectedForm session(demoDatabase(), "unused", 0, row.user);
        session.installation.writeClientFile("KeelsonC.ini", row.profile);
        if (row.error.isEmpty()) {
            EXPECT_FALSE(session.module->ConnectServer());
            continue;
        }
        try {
            session.module->ConnectServer();
            ADD_FAILURE() << "no exception";
        } catch (const kv::AutomationError& error) {
            EXPECT_TRUE(error.message().startsWith(row.error)) << error.message().toStdString();
        }
        EXPECT_FALSE(session.module->IsConnected());
    }
}

TEST(TdmConnectFailures, ConnectingWithoutBrokerRaises)
{
    TdmBase module;
    module.setObjectName("dmBase");
    try {
        module.ConnectServer();
        ADD_FAILURE() << "no exception";
    } catch (const kv::AutomationError& error) {
        EXPECT_EQ(error.message(), "dmBase: the broker must be assigned before connecting");
    }
}

} // namespace
