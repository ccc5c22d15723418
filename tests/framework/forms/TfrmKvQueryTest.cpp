// The multi-page query form over the reference query server and the demo
// company, through a small form with two condition pages (bills and work
// orders): the request the server receives, the page-change rules, required
// controls, date and year-month exit checks, the server's three answers and the
// programmer messages, footer panels, body controls, the result grid's colours
// and titles, the keyboard, open mode 9 and quotes typed into conditions.
#include "support/BoxTexts.h"
#include "support/ProfileInstallation.h"

#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerClasses.h"
#include "appserver/objects/ServerEnvironment.h"
#include "conditions/ConditionMapBuilder.h"
#include "conditions/TSelectPanel.h"
#include "controls/TFDBGrid.h"
#include "controls/TYenMaskEdit.h"
#include "controls/TwwDBComboBox.h"
#include "framework/data/DateTextFormat.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmKvQuery.h"
#include "framework/forms/TfrmKvQuery.h"
#include "framework/rules/ResultGridColors.h"
#include "platform/automation/ClassFactory.h"
#include "platform/automation/Dispatch.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using kv::Variant;
using kv::server::DemoIdentity;

namespace {

// The static folder and path make the demo database get built, and the server classes get
// registered, once per process. Every later call returns the same file, which stays on disk while
// the folder object lives.
QString demoDatabase()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath("demo.sqlite");
        kv::server::DemoData::ensure(file);
        kv::server::ServerClasses::registerAll(kv::ClassFactory::instance());
        return file;
    }();
    return path;
}

// Counts the rows through a separate read-only connection and returns -1 when no row comes back.
int rowCount(const QString& table)
{
    sqlite3* connection = nullptr;
    sqlite3_open_v2(demoDatabase().toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, ("SELECT COUNT(*) FROM " + table).toUtf8().constData(), -1, &statement, nullptr);
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return count;
}

// The shell's message service, answering every coded message with its kind and
// code followed by the placeholder, so a test sees which message carried what.
class MessageManager : public kv::DispatchObject {
public:
    // Each message is answered with its kind and code plus a placeholder. For example, kind "E"
    // and code "000003" give "E 000003:%s", which the form turns into "E 000003:加工币种". A
    // placeholder left as "%s" shows that nothing was filled in.
    MessageManager() : DispatchObject(QStringLiteral("TesselWorkCenter.Manager"))
    {
        addMethod(QStringLiteral("GetMessage"), [](std::vector<Variant>& arguments) {
            return Variant(argument(arguments, 0).toString() + QLatin1Char(' ') + argument(arguments, 1).toString()
                           + QStringLiteral(":%s"));
        });
    }
};

// Stands between the form and the query server and keeps the last request.
class RecordingServer : public kv::Dispatch {
public:
    explicit RecordingServer(kv::DispatchPtr server) : server_(std::move(server)) {}

    Variant invoke(const QString& name, std::vector<Variant>& arguments) override
    {
        // The name is matched case-insensitively. Only the first argument of each query call is
        // kept, or an empty Variant when there is none, and every call goes on to the real server
        // unchanged.
        if (name.compare(QLatin1String("GetQueryData"), Qt::CaseInsensitive) == 0) {
            requests.append(arguments.empty() ? Variant() : arguments.front());
        }
        return server_->invoke(name, arguments);
    }
    // Property access, member checks and the class name are forwarded as well, so the form cannot
    // tell the recorder from the server.
    Variant getProperty(const QString& name) override { return server_->getProperty(name); }
    void setProperty(const QString& name, const Variant& value) override { server_->setProperty(name, value); }
    bool hasMember(const QString& name) const override { return server_->hasMember(name); }
    QString className() const override { return server_->className(); }

    QList<Variant> requests;

private:
    kv::DispatchPtr server_;
};

// Bills (NOTTA-51) on page 0, work orders (MOCTA-51) on page 1, the result on page 2.
class ProbeQueryForm : public TfrmKvQuery {
public:
    ProbeQueryForm() { setObjectName(QStringLiteral("frmProbeQuery")); }

    // The data module is set and all three pages are built before the base FormCreate. This lets
    // the base setup see every page; the page tables checked in BuildsItsPagesCommandsAndTables
    // have three entries, one per page.
    void FormCreate() override
    {
        module = new TdmKvQuery(this);
        module->setObjectName(QStringLiteral("dmKvQuery"));
        SetDataModule(module);
        BuildBillPage();
        BuildOrderPage();
        BuildResultParts();
        TfrmKvQuery::FormCreate();
    }

    // The base profile is read first so these entries override it. A condition map lists
    // "control:TABLE.FIELD" entries separated by "|". A combo entry also lists one value per item:
    // item 0 gives 'Y', and item 3 gives ALL, which adds no condition. The link map ties the
    // head's MA001 to a table field, giving for example "MOCTA.TA032='S001'".
    void ReadClientProfile() override
    {
        TfrmKvQuery::ReadClientProfile();
        // The result page comes after the two condition pages, at index 2.
        ResultPageIndex = 2;
        PageQueryIds[0] = QStringLiteral("NOTTA-51");
        PageConditionMaps[0] = QStringLiteral("sp01:NOTTA.TA005|ed01:NOTTA.TA002");
        PageLinkMaps[0] = QStringLiteral("MA001:NOTTA.TA009");
        PageNumberFields[0] = QStringLiteral("TA003,TA019");
        PageAmountFields[0] = QStringLiteral("cdsBody:TA003");
        PageQueryIds[1] = QStringLiteral("MOCTA-51");
        PageConditionMaps[1] = QStringLiteral("cbo02:MOCTA.TA013;Y,N,V,ALL|ed02:MOCTA.TA042|ed03:MOCTA.TA003");
        PageLinkMaps[1] = QStringLiteral("MA001:MOCTA.TA032");
        PageRequiredControls[1] = QStringLiteral("ed02");
        PageBodyControls[1] = {QStringLiteral("TA013;CustomEdit;cboTA013G"), QStringLiteral("TA055;CheckBox")};
        FooterMap = QStringLiteral("0:qryFoot0|1:qryFoot1");
        SetDateControls(QStringLiteral("sp01,ed03"));
        SetYearMonthControls(QStringLiteral("ed05"));
    }

    // Counts the calls and notes the body's record number at that moment;
    // ShowsTheResultTypedAndLabelled expects one call on record 1.
    void AfterQuery() override
    {
        ++afterQueryCalls;
        recordAtAfterQuery = module->cdsBody()->RecNo();
    }

    TdmKvQuery* module = nullptr;
    TSelectPanel* sp01 = nullptr;
    QLineEdit* ed01 = nullptr;
    QComboBox* cbo02 = nullptr;
    QLineEdit* ed02 = nullptr;
    TYenMaskEdit* ed03 = nullptr;
    TYenMaskEdit* ed05 = nullptr;
    QWidget* ts02 = nullptr;
    int afterQueryCalls = 0;
    int recordAtAfterQuery = 0;

private:
    // The group box titles are what the messages use to name a control, as in "E 000003:加工币种" for
    // ed02 or "[加工币种]..." for ed03. The range panel's title is used in the same way.
    void BuildBillPage()
    {
        auto* layout = new QVBoxLayout(ts01());
        sp01 = new TSelectPanel(ts01());
        sp01->setObjectName(QStringLiteral("sp01"));
        sp01->setTitle(QStringLiteral("到期日期"));
        layout->addWidget(sp01);
        auto* box = new QGroupBox(QStringLiteral("币种"), ts01());
        ed01 = new QLineEdit(box);
        ed01->setObjectName(QStringLiteral("ed01"));
        (new QVBoxLayout(box))->addWidget(ed01);
        layout->addWidget(box);
    }

    void BuildOrderPage()
    {
        // The work-order page is added through the form, so it sits between the start page and the
        // result page at index 1.
        ts02 = AddConditionPage(QStringLiteral("ts02"), QStringLiteral("工单"));
        auto* layout = new QVBoxLayout(ts02);
        cbo02 = new QComboBox(ts02);
        cbo02->setObjectName(QStringLiteral("cbo02"));
        // The item order matches the values Y, N, V, ALL in the page-1 condition map.
        cbo02->addItems({QStringLiteral("已审核"), QStringLiteral("未审核"), QStringLiteral("作废"), QStringLiteral("全部")});
        layout->addWidget(cbo02);
        auto* box = new QGroupBox(QStringLiteral("加工币种"), ts02);
        auto* boxLayout = new QVBoxLayout(box);
        ed02 = new QLineEdit(box);
        ed02->setObjectName(QStringLiteral("ed02"));
        boxLayout->addWidget(ed02);
        ed03 = new TYenMaskEdit(box);
        ed03->setObjectName(QStringLiteral("ed03"));
        boxLayout->addWidget(ed03);
        ed05 = new TYenMaskEdit(box);
        ed05->setObjectName(QStringLiteral("ed05"));
        boxLayout->addWidget(ed05);
        layout->addWidget(box);
    }

    // The footer panels start hidden, and a query of their page shows them. The combo is the body
    // control named in PageBodyControls[1]; each item holds a text and a value separated by a tab.
    void BuildResultParts()
    {
        for (const char* name : {"qryFoot0", "qryFoot1"}) {
            auto* panel = new QFrame(tsResult());
            panel->setObjectName(QLatin1String(name));
            panel->setVisible(false);
            tsResult()->layout()->addWidget(panel);
        }
        auto* combo = new TwwDBComboBox(tsResult());
        combo->setObjectName(QStringLiteral("cboTA013G"));
        combo->SetItems({QStringLiteral("已审核\tY"), QStringLiteral("未审核\tN"), QStringLiteral("作废\tV")});
        combo->setVisible(false);
    }
};

class TfrmKvQueryTest : public ::testing::Test {
public:
    // The order matters: database path, client profile and condition builder before the form
    // exists; the module file name before FormCreate; the brokers filled before SetBrokers and
    // ReadClientProfile; the connection checked before the recorder wraps the server. The form is
    // then shown and made active so focus checks work, supplier S001 is selected, and setup
    // messages are cleared.
    void SetUp() override
    {
        kv::server::ServerEnvironment::setDatabasePath(demoDatabase());
        installation.writeClientFile("KeelsonC.ini", "[Server Information]\nComputerName=127.0.0.1\nServerPort=211\n");
        TfrmKvQuery::SetDefaultConditionBuilder(std::make_shared<kv::ConditionMapBuilder>());
        form = new ProbeQueryForm;
        form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        // The module hooks the spreadsheet export in; this level only offers its entries.
        form->Hooks.exportGrid = [](TfrmRadical&, const kv::GridExportRequest&) { return kv::GridExportResult(); };
        form->FormCreate();
        TBrokers& brokers = *form->Brokers();
        brokers.UserID = QLatin1String(DemoIdentity::user);
        brokers.Company = QLatin1String(DemoIdentity::company);
        brokers.DBName = QLatin1String(DemoIdentity::databaseName);
        brokers.ProgramID = QLatin1String(DemoIdentity::program);
        brokers.ProgramName = QStringLiteral("探针查询");
        brokers.Manager = Variant(kv::DispatchPtr(std::make_shared<MessageManager>()));
        // These values reappear in the tests: KVT01 in the window title, and "/" with 1 as the
        // date sign and type of the date controls.
        brokers.SysInfo.setText(QStringLiteral("SYS001=1\nSYS002=/\nKVT002=KVT01"));
        form->module->SetBrokers(&brokers);
        form->ReadClientProfile();
        form->LoadUserRights();
        form->SetupControls();
        ASSERT_TRUE(form->module->IsConnected());
        // The recorder wraps the already connected server, so the form's later calls pass through
        // it.
        recorder = std::make_shared<RecordingServer>(form->module->QueryServer.toDispatch());
        form->module->QueryServer = Variant(kv::DispatchPtr(recorder));
        form->resize(900, 700);
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        selectSupplier(QLatin1String(DemoIdentity::supplier));
        dialogs.clear();
    }

    // The default builder and the database path are process-wide, so they are reset for the suites
    // that run afterwards.
    void TearDown() override
    {
        if (form)
            form->Free();
        TfrmKvQuery::SetDefaultConditionBuilder(nullptr);
        kv::server::ServerEnvironment::setDatabasePath({});
    }

    // After locating the supplier, the command states are refreshed for the new head record.
    // Moving the head also keeps the result page closed, as ResultPageOpensOnlyWithRows shows.
    void selectSupplier(const QString& code)
    {
        ASSERT_TRUE(form->module->cdsMain()->Locate(QStringLiteral("MA001"), Variant(code)));
        form->UpdateCommandStates();
    }

    void showPage(QWidget* page) { form->pgBody()->setCurrentWidget(page); }


    // Element `index` of the last request as the server received it.
    Variant requestElement(int index) const
    {
        // The index is offset by the array's lower bound, so it counts from the first element
        // whatever that bound is.
        const Variant& request = recorder->requests.last();
        return request.at(request.lowBound() + index);
    }

    // Trimmed texts make the comparisons independent of any padding on the boxes.
    QStringList messageTexts() const { return kvtest::trimmedBoxTexts(dialogs); }

    kvtest::ProfileInstallation installation;
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService dialogScope{dialogs};
    QPointer<ProbeQueryForm> form;
    std::shared_ptr<RecordingServer> recorder;
};

TEST_F(TfrmKvQueryTest, BuildsItsPagesCommandsAndTables)
{
    QTabWidget& pages = *form->pgBody();
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.widget(0), form->ts01());
    EXPECT_EQ(pages.tabText(0), "查询");
    EXPECT_EQ(pages.widget(1), form->ts02);
    EXPECT_EQ(pages.widget(2), form->tsResult());
    EXPECT_EQ(pages.tabText(2), "查询结果");
    EXPECT_EQ(form->gdMain()->parentWidget(), form->tsResult());
    EXPECT_EQ(form->gdMain()->palette().color(QPalette::Base), kv::resultGridBackground());
    EXPECT_EQ(form->btnView()->toolTip(), "开始查询");
    EXPECT_EQ(form->btnView2()->toolTip(), "开始查询");
    EXPECT_EQ(form->mniView()->text(), "开始查询(&L)");
    EXPECT_EQ(form->mniView()->shortcut(), QKeySequence(Qt::Key_F9));
    // The form starts on page 0 with the start button placed 6 pixels from the page's right edge
    // and 5 from its top. The required control ed02 is painted in the required colour and ed01 is
    // not.
    EXPECT_EQ(form->CommandMask(), 4);
    for (const QStringList* table : {&form->PageQueryIds, &form->PageConditionMaps, &form->PageLinkMaps,
                                     &form->PageRequiredControls, &form->PageAmountFields, &form->PagePriceFields,
                                     &form->PageNumberFields})
        EXPECT_EQ(table->size(), 3);
    EXPECT_EQ(form->PageArguments.size(), 3);
    EXPECT_TRUE(form->PageArguments[2].isEmpty());
    // Start page 0 shown with its start button in the top-right corner.
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_EQ(form->btnView2()->parentWidget(), form->ts01());
    EXPECT_EQ(form->btnView2()->geometry().right(), form->ts01()->width() - 6);
    EXPECT_EQ(form->btnView2()->y(), 5);
    EXPECT_TRUE(form->btnView()->isEnabled());
    EXPECT_TRUE(form->mniView()->isEnabled());
    // Required controls are painted.
    EXPECT_EQ(form->ed02->palette().color(QPalette::Base), TfrmKvQuery::RequiredColor);
    EXPECT_NE(form->ed01->palette().color(QPalette::Base), TfrmKvQuery::RequiredColor);
}

TEST_F(TfrmKvQueryTest, SendsTheFourteenElementRequest)
{
    // The range panel and the link give element 11. The page argument goes into element 12 as it
    // stands. "NOTTA-51" is split at the dash into elements 0 and 1.
    form->sp01->SetFromText(QStringLiteral("2024/01/01"));
    form->sp01->SetToText(QStringLiteral("2025/12/31"));
    form->PageArguments[0] = Variant(QStringLiteral("NOTTA.TA008<>'9'"));
    form->RunQuery();
    ASSERT_EQ(recorder->requests.size(), 1);
    const Variant& request = recorder->requests.last();
    EXPECT_EQ(request.lowBound(), 0);
    EXPECT_EQ(request.highBound(), 13);
    const struct {
        int index;
        Variant expected;
    } rows[] = {
        {0, Variant("NOTTA")},
        {1, Variant("51")},
        {2, Variant("")},
        {3, Variant(1)},
        {4, Variant("")},
        {5, Variant(DemoIdentity::databaseName)},
        {6, Variant(DemoIdentity::company)},
        {7, Variant()},
        {8, Variant()},
        {9, Variant()},
        {10, Variant()},
        // The range builder's leading "Where" is cut off, its spaces stay.
        {11, Variant("  (NOTTA.TA005 Between '20240101' and '20251231')  AND NOTTA.TA009='S001'")},
        {12, Variant("NOTTA.TA008<>'9'")},
        {13, Variant("CHS")},
    };
    // Only emptiness and the string form are compared, so differences in the Variant type do not
    // count.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        const Variant actual = requestElement(row.index);
        EXPECT_EQ(actual.isEmpty(), row.expected.isEmpty());
        if (!row.expected.isEmpty()) {
            EXPECT_EQ(actual.toString(), row.expected.toString());
        }
    }
    // After the query: the page argument is spent, the condition cleared, the page remembered.
    EXPECT_TRUE(form->PageArguments[0].isNull());
    EXPECT_TRUE(form->ConditionText.isEmpty());
    EXPECT_TRUE(form->UseConditionMap);
    EXPECT_EQ(form->QueriedPage, 0);
    EXPECT_EQ(form->QueryTable, "NOTTA");
    EXPECT_EQ(form->QueryOption, "51");
}

TEST_F(TfrmKvQueryTest, ConditionElementFollowsTheMapAndTheLink)
{
    // Before each case the combo is set to no item, ed02 to RMB and ed03 is emptied. The link
    // condition always comes last. With UseConditionMap off, the map is skipped and element 11 is
    // empty.
    struct Case {
        const char* name;
        std::function<void(ProbeQueryForm&)> arrange;
        const char* expected;
    };
    const Case cases[] = {
        {"EditAndLink", [](ProbeQueryForm&) {}, "MOCTA.TA042='RMB' AND MOCTA.TA032='S001'"},
        {"ComboFirstItem", [](ProbeQueryForm& f) { f.cbo02->setCurrentIndex(0); },
         "MOCTA.TA013='Y' AND MOCTA.TA042='RMB' AND MOCTA.TA032='S001'"},
        {"ComboAllGivesNothing", [](ProbeQueryForm& f) { f.cbo02->setCurrentIndex(3); },
         "MOCTA.TA042='RMB' AND MOCTA.TA032='S001'"},
        {"DateEditAsStored", [](ProbeQueryForm& f) { f.ed03->SetText(QStringLiteral("2024/03/05")); },
         "MOCTA.TA042='RMB' AND MOCTA.TA003='20240305' AND MOCTA.TA032='S001'"},
        {"ModulePreparedArgument",
         [](ProbeQueryForm& f) {
             f.UseConditionMap = false;
             f.PageArguments[1] = Variant::arrayOf({Variant("A"), Variant("B")});
         },
         ""},
    };
    showPage(form->ts02);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        form->cbo02->setCurrentIndex(-1);
        form->ed02->setText(QStringLiteral("RMB"));
        form->ed03->SetText(QString());
        row.arrange(*form);
        const qsizetype before = recorder->requests.size();
        showPage(form->ts02);
        form->RunQuery();
        ASSERT_EQ(recorder->requests.size(), before + 1);
        EXPECT_EQ(requestElement(11).toString(), QString::fromUtf8(row.expected));
    }
}

// A successful query switches to the result page and remembers the condition page it came from.
// The title joins the program name, the KVT002 value and the tab text. The order-by list keeps its
// trailing comma.
TEST_F(TfrmKvQueryTest, ShowsTheResultTypedAndLabelled)
{
    form->RunQuery();
    ASSERT_EQ(messageTexts(), QStringList());
    TClientDataSet& result = *form->module->cdsBody();
    ASSERT_TRUE(result.Active());
    ASSERT_FALSE(result.IsEmpty());
    EXPECT_EQ(form->pgBody()->currentWidget(), form->tsResult());
    EXPECT_EQ(form->LastConditionPage, form->ts01());
    EXPECT_EQ(form->windowTitle(), "探针查询[KVT01]-查询");
    EXPECT_EQ(result.FieldByName("TA004")->DisplayLabel(), "开票日期");
    EXPECT_GE(result.FieldByName("TA004")->DisplayWidth(), 10);
    // An amount shows the company currency's two decimals with thousands separators.
    EXPECT_THAT(result.FieldByName("TA003")->DisplayText().toStdString(),
                testing::MatchesRegex("-?[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}"));
    EXPECT_EQ(form->AmountFields, "cdsBody:TA003");
    EXPECT_TRUE(form->ServerSql.contains("NOTTA.TA009='S001'"));
    EXPECT_EQ(form->OrderByFields, "TA005,TA001,");
    EXPECT_EQ(form->ServerVersionInfo.section(';', 0, 0), "KvQueryS 1.0.0");
    // AfterQuery ran once, on the first record; the grid has the focus.
    EXPECT_EQ(form->afterQueryCalls, 1);
    EXPECT_EQ(form->recordAtAfterQuery, 1);
    EXPECT_EQ(QApplication::focusWidget(), form->gdMain());
    // On the result page: no new query, no head paging; the export entries are on.
    EXPECT_FALSE(form->btnView()->isEnabled());
    EXPECT_FALSE(form->mniView()->isEnabled());
    EXPECT_FALSE(form->HeadPages()->isEnabled());
    EXPECT_FALSE(form->findChild<QToolButton*>("btnNext")->isEnabled());
    EXPECT_TRUE(form->findChild<QAction*>("miTable2Excel")->isEnabled());
    // Refreshing the command states on the result page must not switch the export entries off.
    form->UpdateCommandStates();
    EXPECT_TRUE(form->findChild<QAction*>("miTable2Excel")->isEnabled()) << "the command states keep the export on";
    // Back on a condition page the query is offered again and the export is off.
    showPage(form->ts01());
    EXPECT_TRUE(form->btnView()->isEnabled());
    EXPECT_TRUE(form->HeadPages()->isEnabled());
    EXPECT_FALSE(form->findChild<QAction*>("miTable2Excel")->isEnabled());
}

// The result page can be entered only while the body holds rows for the current head record; after
// the head moves to S002 the switch is refused. Each case first closes the body and selects S001
// again.
TEST_F(TfrmKvQueryTest, ResultPageOpensOnlyWithRows)
{
    struct Case {
        const char* name;
        std::function<void(TfrmKvQueryTest&)> arrange;
        bool entersResult;
    };
    const Case cases[] = {
        {"BeforeAnyQuery", [](TfrmKvQueryTest&) {}, false},
        {"AfterAQuery",
         [](TfrmKvQueryTest& t) {
             t.showPage(t.form->ts01());
             t.form->RunQuery();
             t.showPage(t.form->ts02);
         },
         true},
        {"AfterTheHeadMoved",
         [](TfrmKvQueryTest& t) {
             t.showPage(t.form->ts01());
             t.form->RunQuery();
             t.showPage(t.form->ts02);
             t.selectSupplier(QStringLiteral("S002"));
         },
         false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        form->module->cdsBody()->Close();
        selectSupplier(QLatin1String(DemoIdentity::supplier));
        showPage(form->ts02);
        row.arrange(*this);
        QWidget* before = form->pgBody()->currentWidget();
        showPage(form->tsResult());
        EXPECT_EQ(form->pgBody()->currentWidget(), row.entersResult ? form->tsResult() : before);
    }
}

// An empty required control stops the query before any request is sent. The message names the
// control by its group box, and the focus goes to it.
TEST_F(TfrmKvQueryTest, RequiredControlStopsTheQuery)
{
    showPage(form->ts02);
    form->ed02->clear();
    form->RunQuery();
    EXPECT_TRUE(recorder->requests.isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{"E 000003:加工币种"});
    EXPECT_EQ(QApplication::focusWidget(), form->ed02);
    EXPECT_EQ(form->pgBody()->currentWidget(), form->ts02);
}

// Moving the focus to the page control runs the exit check. A bad entry shows one message and
// keeps the focus in the edit; 2024/02/29 is a real date and 2023/02/29 is not. Each row clears
// the edit and leaves it again, so a bad value cannot block the next row.
TEST_F(TfrmKvQueryTest, DateAndYearMonthControlsCheckTheirEntry)
{
    struct Case {
        const char* name;
        bool billPage;
        std::function<QLineEdit*(ProbeQueryForm&)> edit;
        const char* typed;
        const char* message;   // nullptr: accepted
    };
    const auto ed03 = [](ProbeQueryForm& f) -> QLineEdit* { return f.ed03; };
    const auto ed05 = [](ProbeQueryForm& f) -> QLineEdit* { return f.ed05; };
    const auto panelTo = [](ProbeQueryForm& f) -> QLineEdit* { return f.sp01->ToEdit(); };
    const Case cases[] = {
        {"DateOk", false, ed03, "2024/02/29", nullptr},
        {"DateImpossible", false, ed03, "2023/02/29", "[加工币种]日期格式不正确, 请重新输入!"},
        {"DateMonth13", false, ed03, "2023/13/01", "[加工币种]日期格式不正确, 请重新输入!"},
        {"YearMonthOk", false, ed05, "2024/12", nullptr},
        {"YearMonthBadMonth", false, ed05, "2024/13", "E 000005:%s"},
        {"PanelToImpossible", true, panelTo, "2024/04/31", "[到期日期]日期格式不正确, 请重新输入!"},
        {"PanelToOk", true, panelTo, "2024/04/30", nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        showPage(row.billPage ? form->ts01() : form->ts02);
        QLineEdit* edit = row.edit(*form);
        edit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        dialogs.clear();
        edit->setText(QString::fromLatin1(row.typed));
        // Leaving the control, as a query does first.
        form->pgBody()->setFocus();
        EXPECT_EQ(messageTexts(), row.message ? QStringList{QString::fromUtf8(row.message)} : QStringList());
        EXPECT_EQ(QApplication::focusWidget() == edit, row.message != nullptr);
        edit->clear();
        form->pgBody()->setFocus();
    }
    // The date controls got the date mask on entry, the year-month edit its own.
    EXPECT_EQ(form->ed03->EditMask(), kv::dateEditMask({1, QStringLiteral("/")}));
    EXPECT_EQ(form->ed05->EditMask(), form->module->YearMonthEditMask());
}

TEST_F(TfrmKvQueryTest, HookedControlsKeepTheirOwnHandlers)
{
    // The list is cleared first so the OnEnter handler is set on a control that is not hooked.
    // Setting the list again saves that handler under "ed03.OnEnter.Code" and still runs it on
    // entry. No OnExit handler existed, so none is saved.
    int enters = 0;
    form->SetDateControls(QString());
    form->ed03->OnEnter = [&enters](QObject*) { ++enters; };
    form->SetDateControls(QStringLiteral("sp01,ed03"));
    EXPECT_TRUE(form->SavedHandlers().contains("ed03.OnEnter.Code"));
    EXPECT_FALSE(form->SavedHandlers().contains("ed03.OnExit.Code"));
    showPage(form->ts02);
    form->ed03->setFocus();
    EXPECT_EQ(enters, 1);
    // Setting the same list again changes nothing; another list gives the handler back.
    form->SetDateControls(QStringLiteral(" sp01,ed03 "));
    EXPECT_TRUE(form->SavedHandlers().contains("ed03.OnEnter.Code"));
    form->SetDateControls(QStringLiteral("sp01"));
    EXPECT_FALSE(form->SavedHandlers().contains("ed03.OnEnter.Code"));
    form->ed02->setFocus();
    form->ed03->setFocus();
    EXPECT_EQ(enters, 2);
    // A range panel in the list becomes a date panel in the company's style.
    EXPECT_EQ(form->sp01->ValueType(), vt_Date);
    EXPECT_EQ(form->sp01->DateSign(), "/");
    EXPECT_EQ(form->sp01->DateType(), 1);
}

TEST_F(TfrmKvQueryTest, ServerAnswersAndProgrammerMessages)
{
    // The server rejects an unknown query id. Supplier S040 yields no rows, and the field NOSUCH
    // makes the server fail. An empty or half query id is caught before sending, so no request is
    // recorded. In every case one warning is shown, the page stays on 0 and no override cursor is
    // left behind.
    struct Case {
        const char* name;
        const char* queryId;
        const char* conditionMap;
        const char* supplier;
        const char* message;
        bool requestSent;
    };
    const Case cases[] = {
        {"UnknownQuery", "ZZZZZ-99", "", "S001", "开窗种类指定错误", true},
        {"NoRows", "NOTTA-51", "", "S040", "没有任何符合的信息.", true},
        {"ServerFailed", "NOTTA-51", "ed01:NOTTA.NOSUCH", "S001", "后端运行失败.\n\r", true},
        {"NoQueryId", "", "", "S001", "To PR:请先设置 F2Option[0]的开窗值!!", false},
        {"HalfQueryId", "NOTTA-", "", "S001", "To PR:F2Option[0]的开窗值设置错误!!", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        dialogs.clear();
        recorder->requests.clear();
        form->module->cdsBody()->Close();
        selectSupplier(QString::fromLatin1(row.supplier));
        showPage(form->ts01());
        form->PageQueryIds[0] = QString::fromUtf8(row.queryId);
        form->PageConditionMaps[0] = QString::fromUtf8(row.conditionMap);
        form->ed01->setText(QStringLiteral("RMB"));
        form->RunQuery();
        EXPECT_EQ(recorder->requests.size(), row.requestSent ? 1 : 0);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().first().type, kv::DialogType::Warning);
        // The prefix match allows text after the expected start, such as the server's failure
        // details.
        EXPECT_TRUE(dialogs.messages().first().text.startsWith(QString::fromUtf8(row.message)))
            << dialogs.messages().first().text.toStdString();
        EXPECT_EQ(form->pgBody()->currentWidget(), form->ts01());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(TfrmKvQueryTest, QuotesReachTheServerDoubled)
{
    // The table is counted before and after, so any change to the bills by the typed text would
    // show.
    const int bills = rowCount(QStringLiteral("NOTTA"));
    const struct {
        const char* typed;
        const char* sent;
    } rows[] = {
        {"N'T", "NOTTA.TA002='N''T'"},
        {"x'; DELETE FROM NOTTA; --", "NOTTA.TA002='x''; DELETE FROM NOTTA; --'"},
        {"' OR '1'='1", "NOTTA.TA002=''' OR ''1''=''1'"},
    };
    // Each single quote in the typed text is doubled inside the literal sent to the server. For
    // example, N'T becomes 'N''T'. Each query finds no rows.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        dialogs.clear();
        showPage(form->ts01());
        form->ed01->setText(QString::fromUtf8(row.typed));
        form->RunQuery();
        EXPECT_TRUE(requestElement(11).toString().startsWith(QString::fromUtf8(row.sent)))
            << requestElement(11).toString().toStdString();
        EXPECT_EQ(messageTexts(), QStringList{"没有任何符合的信息."});
    }
    EXPECT_EQ(rowCount(QStringLiteral("NOTTA")), bills);
}

TEST_F(TfrmKvQueryTest, FooterPanelsFollowTheQueriedPage)
{
    // FooterMap ties page 0 to qryFoot0 and page 1 to qryFoot1. Checking visibility relative to
    // the result page keeps the check independent of which page is current.
    auto* foot0 = form->findChild<QFrame*>("qryFoot0");
    auto* foot1 = form->findChild<QFrame*>("qryFoot1");
    form->RunQuery();
    EXPECT_TRUE(foot0->isVisibleTo(form->tsResult()));
    EXPECT_FALSE(foot1->isVisibleTo(form->tsResult()));
    showPage(form->ts02);
    form->ed02->setText(QStringLiteral("RMB"));
    form->RunQuery();
    EXPECT_FALSE(foot0->isVisibleTo(form->tsResult()));
    EXPECT_TRUE(foot1->isVisibleTo(form->tsResult()));
}

// A page-1 query sets the body's control list, with the check box entry extended to
// "TA055;CheckBox;Y;N", and binds the combo to field TA013. A later page-0 query clears the list
// and unbinds the combo.
TEST_F(TfrmKvQueryTest, BodyControlsBelongToTheQueriedPage)
{
    auto* combo = form->findChild<TwwDBComboBox*>("cboTA013G");
    showPage(form->ts02);
    form->ed02->setText(QStringLiteral("RMB"));
    form->RunQuery();
    EXPECT_EQ(form->module->cdsBody()->ControlType,
              QStringList({"TA013;CustomEdit;cboTA013G", "TA055;CheckBox;Y;N"}));
    EXPECT_EQ(combo->DataSource(), form->module->dsBody());
    EXPECT_EQ(combo->DataField(), "TA013");
    showPage(form->ts01());
    form->RunQuery();
    EXPECT_EQ(form->module->cdsBody()->ControlType, QStringList());
    EXPECT_EQ(combo->DataSource(), nullptr);
}

TEST_F(TfrmKvQueryTest, ResultGridColoursAndTitles)
{
    // Records 0 and 1 get the same background and record 2 a different one. The active cell takes
    // its own background with the highlight text colour.
    const QColor highlighted = Qt::white;
    const struct {
        const char* name;
        int record;
        bool active;
        QColor background;
        QColor text;
    } rows[] = {
        {"First", 1, false, QColor(0xFB, 0xFF, 0xEC), Qt::black},
        {"Second", 2, false, QColor(0xCE, 0xF9, 0xE7), Qt::black},
        {"BelowOne", 0, false, QColor(0xFB, 0xFF, 0xEC), Qt::black},
        {"Active", 2, true, QColor(0x00, 0x80, 0x80), highlighted},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const kv::CellColors colors = kv::resultCellColors(row.record, row.active, highlighted);
        EXPECT_EQ(colors.background, row.background);
        EXPECT_EQ(colors.text, row.text);
    }
    form->RunQuery();
    TClientDataSet& result = *form->module->cdsBody();
    QColor title;
    // TA005 is in the order-by list, so its title gets the order-by colour. TA003 is not, so its
    // title colour stays invalid.
    form->gdMain()->OnCalcTitleAttributes(*form->gdMain(), *result.FieldByName("TA005"), title);
    EXPECT_EQ(title, kv::orderByTitleColor());
    QColor plain;
    form->gdMain()->OnCalcTitleAttributes(*form->gdMain(), *result.FieldByName("TA003"), plain);
    EXPECT_FALSE(plain.isValid());
    // A title click sorts the result and shows the arrow on that title only.
    form->gdMain()->OnTitleButtonClick(*form->gdMain(), *result.FieldByName("TA003"));
    EXPECT_EQ(form->module->BodySortField, "TA003");
    EXPECT_EQ(form->gdMain()->OnCalcTitleImage(*form->gdMain(), *result.FieldByName("TA003")),
              TwwDBGrid::TitleImage::Ascending);
    EXPECT_EQ(form->gdMain()->OnCalcTitleImage(*form->gdMain(), *result.FieldByName("TA005")),
              TwwDBGrid::TitleImage::None);
}

TEST_F(TfrmKvQueryTest, Keyboard)
{
    // Enter in a condition edit moves on and starts nothing.
    form->ed01->setFocus();
    QTest::keyClick(form->ed01, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), form->ed01);
    EXPECT_TRUE(recorder->requests.isEmpty());

    // F9 starts the query and opens the result page.
    QTest::keyClick(form, Qt::Key_F9);
    ASSERT_EQ(recorder->requests.size(), 1);
    ASSERT_EQ(form->pgBody()->currentWidget(), form->tsResult());
    // Ctrl+PageUp shrinks the head by 5. Of the two Ctrl+PageDown presses only the first grows it,
    // since the height stops at HeadHeight.
    const int height = form->HeadHeight;
    QTest::keyClick(form->gdMain(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(form->HeadPages()->height(), height - 5);
    QTest::keyClick(form->gdMain(), Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(form->gdMain(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(form->HeadPages()->height(), height);

    dialogs.clear();
    // Ctrl+Shift+Alt+S shows the server version as an information message.
    QTest::keyClick(form->gdMain(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(messageTexts(), QStringList{"I 000001:KvQueryS 1.0.0"});
}

TEST_F(TfrmKvQueryTest, OpenModeNineQueriesAtOnce)
{
    // In open mode 9, AfterShow runs the query at once and switches to the result page.
    form->SetOpenMode(9);
    form->pgBody()->setCurrentIndex(0);
    form->AfterShow();
    EXPECT_EQ(recorder->requests.size(), 1);
    EXPECT_EQ(form->pgBody()->currentWidget(), form->tsResult());
}

} // namespace
