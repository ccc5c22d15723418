// The query data module with its form root against the reference application
// server and the demo company, in process on 127.0.0.1 and through the network
// daemon on another loop-back address: the head opens in packets, the query
// server answers over its own connection, the result follows the head record,
// disconnecting closes the result and the second connection, and a refused save
// is shown, logged and kept pending. Then the result's sort cycle and the
// year-month masks on local data.
#include "DemoServerFixture.h"
#include "support/TestDatabase.h"
#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerClasses.h"
#include "appserver/objects/ServerEnvironment.h"
#include "support/ConnectedForm.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmKvQuery.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/automation/ClassFactory.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/RowNames.h"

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
using Route = kvtest::ServerRoute;

namespace {

// A hosted form root with the query data module and the demo user's session.
class QuerySession : public kvtest::ConnectedForm<TdmKvQuery> {
public:
    QuerySession(const QString& databasePath, const QString& address, int port)
        : kvtest::ConnectedForm<TdmKvQuery>(databasePath, address, port, "dmKvQuery", {})
    {
    }

    // Runs the supplier's receipt query and reads its rows into cdsBody.
    bool queryReceipts(const QString& supplier)
    {
        Variant request = Variant::createArray(0, 13);
        request[0] = "MOCTH";
        request[1] = "50";
        request[5] = DemoIdentity::databaseName;
        request[6] = DemoIdentity::company;
        request[12] = Variant::arrayOf({QStringLiteral("MOCTH.TH005='%1'").arg(supplier),
                                        QStringLiteral("MOCTK.TK004='%1'").arg(supplier)});
        request[13] = "CHS";
        Variant answer;
        if (!module->QueryServer.call("GetQueryData", {request, answer}).toBool())
            return false;
        module->OpenBody();
        return !module->cdsBody()->IsEmpty();
    }
};

class TdmKvQueryRouteTest : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override
    {
        if (GetParam().throughDaemon)
            daemon = std::make_unique<DaemonOnLoopback>(QString::fromLatin1(GetParam().address));
    }
    int port() const { return daemon ? daemon->port : 211; }
    QString address() const { return QString::fromLatin1(GetParam().address); }

    std::unique_ptr<DaemonOnLoopback> daemon;
};

TEST_P(TdmKvQueryRouteTest, ConnectsTheHeadAndTheQueryServer)
{
    QuerySession session(demoDatabase(), address(), port());
    TdmKvQuery& module = *session.module;
    // The form root connects its data module, then reads the rights from the server settings.
    session.form->LoadUserRights();
    ASSERT_TRUE(module.IsConnected());
    EXPECT_TRUE(session.form->Rights().test(30));
    EXPECT_FALSE(session.form->Rights().test(31));

    TClientDataSet& main = *module.cdsMain();
    ASSERT_TRUE(main.Active());
    EXPECT_EQ(main.PacketRecords(), session.form->Brokers()->MaxRecord());
    EXPECT_EQ(main.RecordCount(), 40);
    main.Last();
    EXPECT_EQ(main.GetNextPacket(), 1);
    EXPECT_EQ(main.Fields().at(0)->FieldName(), "MultiSelected");

    // The result waits for a query; the query server answers on its own connection.
    EXPECT_FALSE(module.cdsBody()->Active());
    EXPECT_TRUE(module.QueryServer.isDispatch());
    EXPECT_TRUE(module.MIDAS1()->Connected());
    EXPECT_EQ(module.MIDAS1()->ServerName(), "KvQueryS.Class1");
    // On 127.0.0.1 the object lives in this process: MIDAS1 never gets an address to open.
    EXPECT_EQ(module.MIDAS1()->Address(), GetParam().throughDaemon ? address() : QString());
    if (GetParam().throughDaemon) {
        EXPECT_EQ(module.MIDAS1()->Port(), port());
    }
    EXPECT_EQ(module.QueryServer.call("ProgVerS").toString().section(';', 0, 0), "KvQueryS 1.0.0");

    ASSERT_TRUE(session.queryReceipts("S001"));
    EXPECT_EQ(module.cdsBody()->FieldByName("TI002")->DisplayLabel(), "单号");
    EXPECT_TRUE(module.QueryServer.call("SQLCommand").toString().contains("MOCTH.TH005='S001'"));
}

TEST_P(TdmKvQueryRouteTest, MovingToAnotherHeadRecordEmptiesTheResult)
{
    QuerySession session(demoDatabase(), address(), port());
    TdmKvQuery& module = *session.module;
    ASSERT_TRUE(module.ConnectServer());
    ASSERT_TRUE(module.cdsMain()->Locate("MA001", Variant("S001")));
    ASSERT_TRUE(session.queryReceipts("S001"));
    module.cdsMain()->Next();
    EXPECT_TRUE(module.cdsBody()->Active());
    EXPECT_TRUE(module.cdsBody()->IsEmpty());
    // A new query fills it again.
    EXPECT_TRUE(session.queryReceipts("S002"));
}

TEST_P(TdmKvQueryRouteTest, DisconnectingTheMainConnectionClosesTheResultAndTheQueryConnection)
{
    struct Case {
        const char* name;
        bool serverGoes;   // the daemon stops and a call finds the connection gone
    };
    std::vector<Case> cases{{"ClosedByTheForm", false}};
    if (GetParam().throughDaemon)
        cases.push_back({"DroppedByTheServer", true});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.serverGoes && !daemon)
            daemon = std::make_unique<DaemonOnLoopback>(address());
        QuerySession session(demoDatabase(), address(), port());
        TdmKvQuery& module = *session.module;
        ASSERT_TRUE(module.ConnectServer());
        ASSERT_TRUE(session.queryReceipts("S001"));
        if (row.serverGoes) {
            daemon->stop();
            EXPECT_THROW(module.WhatIs("TODAY"), kv::AutomationError);
        } else {
            module.MIDAS()->Close();
        }
        EXPECT_FALSE(module.MIDAS()->Connected());
        EXPECT_FALSE(module.cdsBody()->Active());
        EXPECT_FALSE(module.MIDAS1()->Connected());
        EXPECT_TRUE(module.QueryServer.isEmpty());
        daemon.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, TdmKvQueryRouteTest,
                         ::testing::Values(Route{"InProcess", "127.0.0.1", false},
                                           Route{"ThroughDaemon", "127.0.0.2", true}),
                         kvtest::RowName());

TEST(TdmKvQuerySave, RefusedRecordIsShownLoggedAndKeptPendingWithTheOthers)
{
    QTemporaryDir folder;
    const QString database = kvtest::demoCopy(kvtest::demoDatabase(), folder.filePath("conflict.sqlite"));
    ASSERT_FALSE(database.isEmpty());
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scopedDialogs(dialogs);
    QuerySession session(database, "127.0.0.1", 211);
    TdmKvQuery& module = *session.module;
    ASSERT_TRUE(module.ConnectServer());
    module.Form.mode = [] { return 1; };
    TClientDataSet& main = *module.cdsMain();
    // Heads and colours all fetched: no read of the server stays open across the
    // other user's save (an open read would refuse every write, not just S002's).
    while (main.GetNextPacket() > 0) {
    }
    while (module.cdsMainColor()->Active() && module.cdsMainColor()->GetNextPacket() > 0) {
    }
    for (const char* key : {"S001", "S002", "S003"}) {
        ASSERT_TRUE(main.Locate("MA001", Variant(key)));
        main.Edit();
        main.FieldByName("MA002")->SetAsString(QString("改") + key);
        main.Post();
    }
    runSql(database, "UPDATE PURMA SET FLAG=FLAG+1 WHERE MA001='S002'");   // someone else saved S002

    EXPECT_FALSE(module.ApplyDataSet(main));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).type, kv::DialogType::Error);
    EXPECT_EQ(dialogs.messages().at(0).buttons, QList<kv::DialogButton>({kv::DialogButton::OK}));
    EXPECT_FALSE(dialogs.messages().at(0).text.isEmpty());
    const QString log = session.logText(DemoIdentity::program);
    EXPECT_EQ(log.count('\n'), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("Single保存失败Context :")) << log.toStdString();
    EXPECT_TRUE(log.contains("Single保存失败PreviousError :")) << log.toStdString();
    // S001 was saved; S002 was refused and S003 never tried: both wait with their values.
    EXPECT_EQ(main.ChangeCount(), 2) << dialogs.messages().at(0).text.toStdString();
    kv::server::Database check(database);
    EXPECT_EQ(check.query("SELECT MA002 FROM PURMA WHERE MA001='S001'").rows.at(0).at(0).toString(), "改S001");
    for (const char* key : {"S002", "S003"}) {
        ASSERT_TRUE(main.Locate("MA001", Variant(key)));
        EXPECT_EQ(main.FieldByName("MA002")->AsString(), QString("改") + key);
        EXPECT_EQ(main.UpdateStatus(), usModified);
    }
    // Nothing carried over: the form was editing, not adding.
    EXPECT_EQ(module.CopyKeyValues.count(), 0);
}

// ---- sorting the result ------------------------------------------------------------

class TdmKvQuerySortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module.QueryForm.sortEnabled = [this] { return sortOption; };
        module.Form.mode = [this] { return formMode; };
        TClientDataSet& body = *module.cdsBody();
        body.FieldDefs().Add("TI002", kv::FieldType::String, 11);
        body.FieldDefs().Add("TI019", kv::FieldType::Float);
        body.FieldDefs().Add("TI050", kv::FieldType::Bytes, 8);
        body.CreateDataSet();
        const std::pair<const char*, double> rows[] = {{"B", 3}, {"D", 1}, {"A", 2}, {"C", 1}};
        for (const auto& [number, quantity] : rows) {
            body.Append();
            body.FieldByName("TI002")->SetAsString(number);
            body.FieldByName("TI019")->SetAsFloat(quantity);
            body.Post();
        }
    }
    QString numbers()
    {
        TClientDataSet& body = *module.cdsBody();
        QStringList values;
        for (body.First(); !body.Eof(); body.Next())
            values.append(body.FieldByName("TI002")->AsString());
        return values.join(',');
    }

    TdmKvQuery module;
    bool sortOption = true;
    int formMode = 0;
};

TEST_F(TdmKvQuerySortTest, TitleClicksCycleAscendingDescendingAscending)
{
    const struct {
        const char* click;
        const char* sortField;
        bool descending;
        const char* numbers;
    } clicks[] = {
        {"TI002", "TI002", false, "A,B,C,D"},
        {"TI002", "TI002", true, "D,C,B,A"},
        {"TI002", "TI002", false, "A,B,C,D"},
        {"TI019", "TI019", false, "D,C,A,B"},   // equal quantities keep their order
        {"TI019", "TI019", true, "B,A,D,C"},
        {"TI050", "TI019", true, "B,A,D,C"},     // bytes: ignored
        {"NOSUCH", "TI019", true, "B,A,D,C"},
        {"TI002", "TI002", false, "A,B,C,D"},   // another title starts ascending
        {"", "", false, "B,D,A,C"},              // another page: the order the server sent
    };
    for (const auto& row : clicks) {
        SCOPED_TRACE(std::string("click ") + row.click);
        module.SortBody(row.click);
        EXPECT_EQ(module.BodySortField, row.sortField);
        EXPECT_EQ(module.cdsBody()->IndexDescending(), row.descending);
        EXPECT_EQ(numbers(), row.numbers);
    }
    // The descending order went through one index named after the column.
    EXPECT_EQ(module.cdsBody()->IndexDefs().Count(), 2);
    EXPECT_EQ(module.cdsBody()->IndexDefs().Find("TI002")->DescFields, "TI002");
}

TEST_F(TdmKvQuerySortTest, SortingNeedsTheOptionAnOpenResultAndBrowsing)
{
    const struct {
        const char* name;
        bool sortOption;
        int formMode;
        bool open;
    } cases[] = {
        {"SortOptionOff", false, 0, true},
        {"Editing", true, 1, true},
        {"Closed", true, 0, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        sortOption = row.sortOption;
        formMode = row.formMode;
        if (!row.open)
            module.cdsBody()->Close();
        module.SortBody("TI002");
        EXPECT_EQ(module.BodySortField, "");
        EXPECT_EQ(module.cdsBody()->IndexFieldNames(), "");
    }
}

// After a sort changed the result's record count, the head and the result are
// re-synchronised: the head must stay on the record the result belongs to.
class ResynchronizingModule : public TdmKvQuery {
public:
    using TdmKvQuery::ResynchronizeHeadAndBody;
};

TEST(TdmKvQueryResync, HeadStaysOnTheRecordItsResultBelongsTo)
{
    const struct {
        const char* name;
        int headRecord;
    } rows[] = {{"FirstRecord", 1}, {"MiddleRecord", 2}, {"LastRecord", 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResynchronizingModule module;
        TClientDataSet& head = *module.cdsMain();
        head.FieldDefs().Add("MA001", kv::FieldType::String, 10);
        head.CreateDataSet();
        for (const char* supplier : {"S1", "S2", "S3"}) {
            head.Append();
            head.FieldByName("MA001")->SetAsString(supplier);
            head.Post();
        }
        TClientDataSet& body = *module.cdsBody();
        body.FieldDefs().Add("TH005", kv::FieldType::String, 10);
        body.CreateDataSet();
        head.SetRecNo(row.headRecord);
        const QString supplier = head.FieldByName("MA001")->AsString();
        for (int line = 0; line < 2; ++line) {
            body.Append();
            body.FieldByName("TH005")->SetAsString(supplier);
            body.Post();
        }

        module.ResynchronizeHeadAndBody();
        EXPECT_EQ(head.FieldByName("MA001")->AsString(), supplier);
        EXPECT_EQ(body.RecordCount(), 2);
        body.First();
        EXPECT_EQ(body.FieldByName("TH005")->AsString(), supplier);
    }
}

// ---- year-month masks --------------------------------------------------------------

TEST(TdmKvQueryMasks, YearMonthMasksFollowTheDateStyle)
{
    const struct {
        int style;
        const char* separator;
        const char* yearMonth;
        const char* yearFirst;
    } cases[] = {
        {1, "/", "9999/99;1; ", "9999/99;1; "},
        {2, "/", "99/9999;1; ", "9999/99;1; "},
        {3, "-", "99-9999;1; ", "9999-99;1; "},
        {4, ".", "99.99;1; ", "99.99;1; "},
        {5, "/", "999/99;1; ", "999/99;1; "},
        {0, "/", "/99;1; ", "/99;1; "},
        {6, "", "99;1; ", "99;1; "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.style);
        TdmKvQuery module;
        module.SetDateFormatKind(row.style);
        module.SetDateSeparator(row.separator);
        EXPECT_EQ(module.YearMonthEditMask(), row.yearMonth);
        EXPECT_EQ(module.YearFirstYearMonthEditMask(), row.yearFirst);
    }
}

} // namespace
