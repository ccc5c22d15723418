// Two daemons over one database, named by the client profile as "a;b": the
// module connects to the first reachable one; when its daemon goes away, the
// call that meets the loss says so and which server comes next, the next call
// logs the session in there and goes through, and no change the user made is
// lost: what was applied stays applied, what was pending is applied later.
#include "DemoServerFixture.h"
#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "support/ConnectedForm.h"
#include "support/ErrorOf.h"
#include "support/FirstCell.h"
#include "support/TestDatabase.h"
#include "framework/data/TdmBase.h"
#include "platform/dataset/TSocketConnection.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kv::Variant;
using kv::server::DemoIdentity;
using kvtest::DaemonOnLoopback;
using kvtest::demoDatabase;
using kvtest::errorOf;
using kvtest::firstCell;

namespace {

const QString firstHost = QStringLiteral("127.0.0.2");
const QString secondHost = QStringLiteral("127.0.0.3");

// Both daemons on the same port of two loop-back addresses, over one database
// file, and a session whose profile names both.
class TdmFailoverTest : public ::testing::Test {
protected:
    TdmFailoverTest()
    {
        EXPECT_FALSE(database.isEmpty());
        session = std::make_unique<kvtest::ConnectedForm<TdmBase>>(
            database, firstHost + QLatin1Char(';') + secondHost, first.port, "dmBase",
            kvtest::ConnectedForm<TdmBase>::Session{DemoIdentity::user, "SYS150=Y"});
        module().Form.mode = [] { return 1; };
    }

    TdmBase& module() { return *session->module; }
    QString at(const QString& host) const { return QStringLiteral("%1:%2").arg(host).arg(first.port); }
    void edit(const char* key, const QString& name)
    {
        TClientDataSet& main = *module().cdsMain();
        ASSERT_TRUE(main.Locate("MA001", Variant(key)));
        main.Edit();
        main.FieldByName("MA002")->SetAsString(name);
        main.Post();
    }
    QString shortName(const char* key) const
    {
        return firstCell(database, QStringLiteral("SELECT MA002 FROM PURMA WHERE MA001='%1'").arg(QLatin1String(key)));
    }

    QTemporaryDir folder;
    const QString database = kvtest::demoCopy(demoDatabase(), folder.filePath("shared.sqlite"));
    DaemonOnLoopback first{firstHost};
    DaemonOnLoopback second{secondHost, first.port};
    std::unique_ptr<kvtest::ConnectedForm<TdmBase>> session;
};

TEST_F(TdmFailoverTest, TheNextCallGoesOnWithTheOtherDaemonAndNothingIsLost)
{
    ASSERT_TRUE(module().ConnectServer());
    EXPECT_EQ(module().MIDAS()->Address(), firstHost);
    EXPECT_EQ(module().MIDAS()->FallbackAddresses(), QStringList{secondHost});
    EXPECT_EQ(module().scLookUpData()->FallbackAddresses(), QStringList{secondHost});
    TClientDataSet& main = *module().cdsMain();
    edit("S001", "甲");
    ASSERT_TRUE(module().ApplyDataSet(main));

    first.stop();
    edit("S002", "乙");
    const QString lost = errorOf([&] { module().ApplyDataSet(main); });
    const QString expectedStart = QStringLiteral("Connection to the application server VOVEZ01O.Class1 (%1) was lost: "
                                                 "Application server %1 unreachable: ")
                                      .arg(at(firstHost));
    EXPECT_TRUE(lost.startsWith(expectedStart)) << lost.toStdString();
    EXPECT_TRUE(lost.endsWith(QStringLiteral("; the next call goes to %1").arg(at(secondHost)))) << lost.toStdString();
    EXPECT_FALSE(module().IsConnected());
    EXPECT_EQ(main.ChangeCount(), 1);
    EXPECT_NE(shortName("S002"), QStringLiteral("乙"));

    // The next call logs in on the second daemon before it goes through.
    EXPECT_TRUE(module().ApplyDataSet(main));
    EXPECT_TRUE(module().IsConnected());
    EXPECT_EQ(module().MIDAS()->Address(), secondHost);
    EXPECT_EQ(main.ChangeCount(), 0);
    EXPECT_EQ(shortName("S001"), QStringLiteral("甲"));
    EXPECT_EQ(shortName("S002"), QStringLiteral("乙"));
    EXPECT_EQ(module().WhatIs("TODAY"), QDate::currentDate().toString("yyyyMMdd"));
    const QString log = session->logText("Class knlRadical-Connection");
    EXPECT_TRUE(log.contains(QStringLiteral("The connection to the application server was lost; continuing with %1")
                                 .arg(at(secondHost))))
        << log.toStdString();
    EXPECT_EQ(log.count('\n'), 1);
}

TEST_F(TdmFailoverTest, ConnectingSkipsADaemonThatIsDown)
{
    first.stop();
    ASSERT_TRUE(module().ConnectServer());
    EXPECT_EQ(module().MIDAS()->Address(), secondHost);
    EXPECT_EQ(module().scLookUpData()->Address(), secondHost);
    EXPECT_TRUE(module().cdsMain()->Active());
    EXPECT_EQ(module().cdsMain()->RecordCount(), 40);
}

TEST_F(TdmFailoverTest, WithEveryDaemonGoneEachAddressIsNamedAndAPendingChangeWaits)
{
    ASSERT_TRUE(module().ConnectServer());
    TClientDataSet& main = *module().cdsMain();
    first.stop();
    second.stop();
    edit("S003", "丙");
    // Stamping the edit already met the loss (the server date falls back to the local one).
    EXPECT_NE(errorOf([&] { module().ApplyDataSet(main); }), "<no error>");
    const QString none = errorOf([&] { module().ApplyDataSet(main); });
    EXPECT_TRUE(none.startsWith(QStringLiteral("MIDAS: no application server reachable: Application server %1 unreachable: ")
                                    .arg(at(secondHost))))
        << none.toStdString();
    EXPECT_TRUE(none.contains(QStringLiteral("; Application server %1 unreachable: ").arg(at(firstHost))))
        << none.toStdString();
    EXPECT_FALSE(module().IsConnected());
    EXPECT_EQ(main.ChangeCount(), 1);
    ASSERT_TRUE(main.Locate("MA001", Variant("S003")));
    EXPECT_EQ(main.FieldByName("MA002")->AsString(), QStringLiteral("丙"));
}

} // namespace
