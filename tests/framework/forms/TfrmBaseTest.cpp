// The browse form over a local cdsMain: its menus, tool bar and status bar, the
// command states that follow the command mask and the data, the navigation and
// record counter, and the edit-mode machine with its Escape and close questions.
#include "controls/TDBCheckBox.h"
#include "controls/TDBEdit.h"
#include "controls/TwwDBComboBox.h"
#include "controls/TwwDBGrid.h"
#include "environment/TCodeConverter.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmBase.h"
#include "framework/forms/TfrmBase.h"
#include "platform/automation/Dispatch.h"
#include "platform/dataset/TSocketConnection.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/LogFiles.h"
#include "support/ProfileInstallation.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MessageManager : public kv::DispatchObject {
public:
    // MessageManager is registered under a fixed dispatch name and answers two methods. The
    // fixture installs it as the brokers' manager, so every message the form looks up comes back
    // as "消息 " followed by its code. This lets each test find a dialog by that prefix.
    MessageManager() : DispatchObject("TesselWorkCenter.Manager")
    {
        addMethod("GetMessage", [](std::vector<kv::Variant>& arguments) {
            // The message code is the second argument. For example, a lookup of "000004" yields
            // "消息 000004", and the Escape test matches that prefix.
            const QString code = argument(arguments, 1).toString();
            // "000032" carries a text of the caller's own.
            return kv::Variant(code == QLatin1String("000032") ? QStringLiteral("%s") : QStringLiteral("消息 %1").arg(code));
        });
        // Connect returns 0 whatever it is passed, so nothing is reached over a network.
        addMethod("Connect", [](std::vector<kv::Variant>&) { return kv::Variant(0); });
    }
};

// A hosted browse form whose data module holds three local suppliers.
struct BrowseForm {
    // The order of steps matters here. Fields are added before CreateDataSet, and the three
    // suppliers are posted before the change log is merged. First() then sets the current record
    // to S001 before FormCreate runs. The manager goes onto the form's brokers only after
    // FormCreate, and the module is handed that same brokers object.
    BrowseForm()
    {
        form = new TfrmBase;
        form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        // The destructor frees only the form, never the module on its own.
        module = new TdmBase(form);
        form->SetDataModule(module);
        TClientDataSet& main = *module->cdsMain();
        main.AddField(QStringLiteral("MA001"), kv::FieldType::String, 10);
        main.AddField(QStringLiteral("MA002"), kv::FieldType::String, 10);
        // MA002 is left blank on every record, so the Escape and close tests start from an
        // unchanged value when they type into it.
        main.CreateDataSet();
        for (const char* code : {"S001", "S002", "S003"}) {
            main.Append();
            main.FieldByName(QStringLiteral("MA001"))->SetAsString(QString::fromLatin1(code));
            main.Post();
        }
        // Merging makes the three appended rows the base data. Later, dropping a new record or
        // undoing an edit is expected to leave RecordCount at 3.
        main.MergeChangeLog();
        main.First();
        form->FormCreate();
        form->Brokers()->SetManager(kv::Variant(kv::DispatchPtr(std::make_shared<MessageManager>())));
        module->SetBrokers(form->Brokers());
        form->OnRecordChange(main);   // as the start does once the rights are read
    }
    ~BrowseForm()
    {
        // QPointer turns null once the form is destroyed, for example after the Escape test closes
        // it. This check keeps the destructor from freeing it a second time.
        if (form)
            form->Free();
    }
    TClientDataSet& main() const { return *module->cdsMain(); }
    // Menu items ("mi…", plus "NG") are looked up as QActions first. Tool buttons ("btn…") are not
    // actions, so they fall through to the widget lookup.
    bool enabled(const char* name) const
    {
        if (auto* action = form->findChild<QAction*>(QString::fromLatin1(name)))
            return action->isEnabled();
        return form->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled();
    }
    // Panel 0 holds the mode text ("浏览" while browsing) and panel 2 holds the "单据笔数" label. Panel
    // 3 holds the position counter, such as "2/3", and panel 4 the connection.
    QString panel(int index) const { return form->StatusPanel(index)->text(); }

    QPointer<TfrmBase> form;
    TdmBase* module = nullptr;
};

// Each row checks the caption, with its & accelerator, and the shortcut in portable text. An empty
// shortcut, as for miPrior, means the action has no key at all.
TEST(TfrmBaseTest, MenusCarryTheirCaptionsAndShortcuts)
{
    BrowseForm browse;
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } rows[] = {
        {"miAdd", "新增(&A)", "F5"},          {"miQuery", "查询(&Q)", "F6"},
        {"miEdit", "更改(&E)", "F7"},         {"miDelete", "删除(&D)", "F8"},
        {"miViewItem", "查看文档(&V)", "F10"}, {"miFirst", "第一个(&F)", "Ctrl+H"},
        {"miPrior", "上一个(&P)", ""},        {"miNext", "下一个(&N)", ""},
        {"miLast", "最后一个(&L)", "Ctrl+E"},  {"NG", "保存视图(&G)", ""},
        {"miToolBar", "工具栏(&S)", "Ctrl+S"}, {"miManager", "管理字段(&M)", "Ctrl+M"},
        {"mnSearch", "快速定位(&F)", "Ctrl+F"}, {"miExit", "退出(&X)", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* action = browse.form->findChild<QAction*>(QString::fromLatin1(row.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(row.shortcut));
    }
    // miViewItem exists and sits in the data menu, but it starts hidden. The tool bar item starts
    // checked.
    EXPECT_FALSE(browse.form->findChild<QAction*>(QStringLiteral("miViewItem"))->isVisible());
    EXPECT_TRUE(browse.form->findChild<QAction*>(QStringLiteral("miToolBar"))->isChecked());

    QStringList menus;
    // Each top-level entry is written as "menu object name=action data". This yields the three
    // pairs expected just below.
    for (QAction* action : browse.form->findChild<QMenuBar*>()->actions())
        menus.append(action->menu()->objectName() + QLatin1Char('=') + action->data().toString());
    EXPECT_EQ(menus, (QStringList{"MenuItem1=11", "MenuItem11=12", "MenuItem16=100"}));

    QStringList dataItems;
    for (QAction* action : browse.form->findChild<QMenu*>(QStringLiteral("MenuItem1"))->actions())
        dataItems.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(dataItems, (QStringList{"miAdd", "miQuery", "miEdit", "miDelete", "miViewItem", "-", "miFirst",
                                      "miPrior", "miNext", "miLast", "-", "NG"}));
}

TEST(TfrmBaseTest, ToolBarButtonsHaveCaptionsAndPictures)
{
    BrowseForm browse;
    // Every button is expected to be 25×25 and to carry the caption listed beside its name.
    const char* buttons[][2] = {{"btnAdd", "新增"},      {"btnQuery", "查询"}, {"btnEdit", "更改"},
                                {"btnDelete", "删除"},   {"btnPrint", "打印"}, {"btnFirst", "第一个"},
                                {"btnPrior", "上一个"},  {"btnNext", "下一个"}, {"btnLast", "最后一个"},
                                {"btnReFresh", "重取"}};
    for (const auto& row : buttons) {
        SCOPED_TRACE(row[0]);
        auto* button = browse.form->findChild<QToolButton*>(QString::fromLatin1(row[0]));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(row[1]));
        EXPECT_EQ(button->size(), QSize(25, 25));
        // The icon is asked for at 18×18 logical pixels with a device pixel ratio of 2.0, which
        // yields a 36×36 image. The test then requires that the centre pixel (18,18) or the pixel
        // at (9,9) is not fully transparent.
        const QImage picture = button->icon().pixmap(QSize(18, 18), 2.0).toImage();
        EXPECT_EQ(picture.size(), QSize(36, 36)) << "sharp at twice the scale";
        EXPECT_NE(picture.pixelColor(18, 18).alpha() + picture.pixelColor(9, 9).alpha(), 0) << "a picture is drawn";
    }
    EXPECT_EQ(browse.panel(0), "浏览");
    EXPECT_EQ(browse.panel(2), "单据笔数");
}

TEST(TfrmBaseTest, CommandStatesFollowTheMaskAndTheData)
{
    BrowseForm browse;
    // The rows run in order on one shared form. The first two rows see three records, and only the
    // last row empties the data set. Moving the "no records" row earlier would change what the
    // later rows observe.
    const struct {
        const char* name;
        int mask;
        bool empty;
        bool add, query, edit, erase, next;
    } rows[] = {
        {"everything offered", 511, false, true, true, true, true, true},
        {"the query-only mask", 4, false, false, true, false, false, true},
        {"no records", 511, true, true, true, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.empty)
            browse.main().EmptyDataSet();
        // The mask is applied and the states are recomputed explicitly. Changing the mask alone is
        // not expected to refresh the controls.
        browse.form->SetCommandMask(row.mask);
        browse.form->UpdateCommandStates();
        // Each command is checked both as a menu item and as a tool button, so the two must always
        // agree.
        for (const char* prefix : {"mi", "btn"}) {
            const QString p = QString::fromLatin1(prefix);
            EXPECT_EQ(browse.enabled((p + "Add").toLatin1()), row.add) << prefix;
            EXPECT_EQ(browse.enabled((p + "Query").toLatin1()), row.query) << prefix;
            EXPECT_EQ(browse.enabled((p + "Edit").toLatin1()), row.edit) << prefix;
            EXPECT_EQ(browse.enabled((p + "Delete").toLatin1()), row.erase) << prefix;
            EXPECT_EQ(browse.enabled((p + "Next").toLatin1()), row.next) << prefix;
        }
    }
}

TEST(TfrmBaseTest, NavigationMovesAndCounts)
{
    BrowseForm browse;
    // This sets the total that the counter shows after the slash. The moves below change only the
    // number before it.
    browse.module->RecordCount = 3;
    auto click = [&](const char* name) { browse.form->findChild<QToolButton*>(QString::fromLatin1(name))->click(); };
    click("btnNext");
    EXPECT_EQ(browse.main().FieldByName(QStringLiteral("MA001"))->AsString(), "S002");
    EXPECT_EQ(browse.panel(3), "2/3");
    click("btnLast");
    EXPECT_EQ(browse.panel(3), "3/3");
    click("btnPrior");
    EXPECT_EQ(browse.panel(3), "2/3");
    click("btnFirst");
    EXPECT_EQ(browse.panel(3), "1/3");
    // Prior on the first record does not move, so the counter stays at "1/3".
    click("btnPrior");
    EXPECT_EQ(browse.panel(3), "1/3") << "nothing before the first";
}

TEST(TfrmBaseTest, BrowseModeHelpKeyIsTheBase)
{
    BrowseForm browse;
    // In browse mode the help key is the given base followed by four zeros: "1431" becomes
    // "14310000".
    EXPECT_EQ(browse.form->GetHelpKey(QStringLiteral("1431")), "14310000");
}

// Esc while adding or editing: a question only when something was typed; the
// answer decides whether the change stays.
TEST(TfrmBaseTest, EscapeWhileEditing)
{
    const struct {
        const char* name;
        int mode;
        bool typed;
        kv::DialogButton answer;
        const char* question;   // empty: no question
        int modeAfter;
        TDataSetState stateAfter;
    } rows[] = {
        {"new record, nothing typed: dropped", TfrmBase::emAdd, false, kv::DialogButton::OK, "", TfrmBase::emBrowse,
         dsBrowse},
        {"new record, declined: kept", TfrmBase::emAdd, true, kv::DialogButton::Cancel, "消息 000004",
         TfrmBase::emAdd, dsInsert},
        {"new record, confirmed: dropped", TfrmBase::emAdd, true, kv::DialogButton::OK, "消息 000004",
         TfrmBase::emBrowse, dsBrowse},
        {"edit, declined: kept", TfrmBase::emEdit, true, kv::DialogButton::Cancel, "消息 000002", TfrmBase::emEdit,
         dsEdit},
        {"edit, confirmed: undone", TfrmBase::emEdit, true, kv::DialogButton::OK, "消息 000002", TfrmBase::emBrowse,
         dsBrowse},
        {"edit, nothing typed", TfrmBase::emEdit, false, kv::DialogButton::OK, "", TfrmBase::emBrowse, dsBrowse},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The scripted service is declared before the form. The form is therefore destroyed first,
        // while its dialogs still go to this service. Each row starts with a fresh service holding
        // one queued answer.
        kv::ScriptedDialogService dialogs;
        kv::ScopedDialogService scope(dialogs);
        dialogs.queueAnswer(row.answer);
        BrowseForm browse;
        // The form must be shown and active for the synthesized Escape key to reach its key
        // handling.
        browse.form->show();
        QApplication::setActiveWindow(browse.form);
        browse.form->SetEditMode(row.mode);
        // The edit mode is set first, and then the data set is put into insert or edit state to
        // match it.
        row.mode == TfrmBase::emAdd ? browse.main().Append() : browse.main().Edit();
        // Typing into MA002 separates the rows that are asked a question from those that are
        // silently reverted.
        if (row.typed)
            browse.main().FieldByName(QStringLiteral("MA002"))->SetAsString(QStringLiteral("新值"));
        QTest::keyClick(browse.form, Qt::Key_Escape);
        // An empty question string in the table means no dialog may appear at all.
        if (QString::fromUtf8(row.question).isEmpty()) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
        } else {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages().first().text.startsWith(QString::fromUtf8(row.question)));
            // The Escape question offers only OK and Cancel. OK drops or undoes the change, and
            // Cancel keeps the record open.
            EXPECT_EQ(dialogs.messages().first().buttons, (QList{kv::DialogButton::OK, kv::DialogButton::Cancel}));
        }
        EXPECT_EQ(browse.form->EditMode(), row.modeAfter);
        EXPECT_EQ(browse.main().State(), row.stateAfter);
        EXPECT_TRUE(browse.form->isVisible()) << "Esc while editing never closes";
        // Whenever the data set returns to browse, the appended row must be gone, or the edit
        // undone, leaving the three original suppliers.
        if (row.stateAfter == dsBrowse) {
            EXPECT_EQ(browse.main().RecordCount(), 3);
        }
    }
}

TEST(TfrmBaseTest, EscapeInBrowseModeCloses)
{
    BrowseForm browse;
    browse.form->show();
    QApplication::setActiveWindow(browse.form);
    QTest::keyClick(browse.form, Qt::Key_Escape);
    // In browse mode Escape closes the form, unlike the editing cases above, which keep it
    // visible.
    EXPECT_FALSE(browse.form->isVisible());
}

// Closing while editing asks Yes/No/Cancel: Cancel and a failed save keep the form.
TEST(TfrmBaseTest, ClosingWhileEditing)
{
    const struct {
        const char* name;
        int mode;
        kv::DialogButton answer;
        const char* question;
        bool closed;
    } rows[] = {
        {"edit, cancel: stays", TfrmBase::emEdit, kv::DialogButton::Cancel, "消息 000002", false},
        {"edit, no: changes dropped, closes", TfrmBase::emEdit, kv::DialogButton::No, "消息 000002", true},
        {"edit, yes: nothing saves at this level, stays", TfrmBase::emEdit, kv::DialogButton::Yes, "消息 000002",
         false},
        {"add, no: closes", TfrmBase::emAdd, kv::DialogButton::No, "消息 000001", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        kv::ScriptedDialogService dialogs;
        kv::ScopedDialogService scope(dialogs);
        // The single queued answer is returned to the Yes/No/Cancel question raised by close().
        // Adding a record asks "000001", and editing asks "000002".
        dialogs.queueAnswer(row.answer);
        BrowseForm browse;
        browse.form->show();
        browse.form->SetEditMode(row.mode);
        row.mode == TfrmBase::emAdd ? browse.main().Append() : browse.main().Edit();
        browse.main().FieldByName(QStringLiteral("MA002"))->SetAsString(QStringLiteral("新值"));
        // close() runs the form's close handling directly, so no active window or key event is
        // needed here.
        browse.form->close();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().first().text.startsWith(QString::fromUtf8(row.question)));
        EXPECT_EQ(dialogs.messages().first().buttons,
                  (QList{kv::DialogButton::Yes, kv::DialogButton::No, kv::DialogButton::Cancel}));
        // The form stays visible exactly when the row expects it not to close: Cancel, and Yes
        // with nothing saved at this level.
        EXPECT_EQ(browse.form->isVisible(), !row.closed);
        if (row.closed) {
            // A row that closes must also leave cdsMain back in browse state, with the change
            // dropped.
            EXPECT_EQ(browse.main().State(), dsBrowse);
        }
    }
}

TEST(TfrmBaseTest, EditingDisablesNavigationAndExit)
{
    BrowseForm browse;
    browse.form->SetEditMode(TfrmBase::emEdit);
    browse.main().Edit();
    // The edit mode alone does not refresh the controls, so the states are recomputed before they
    // are checked.
    browse.form->UpdateCommandStates();
    EXPECT_FALSE(browse.enabled("miExit"));
    EXPECT_FALSE(browse.enabled("btnNext"));
    EXPECT_FALSE(browse.enabled("miAdd"));
    // Without a Chinese client profile the converter's code page is English.
    ASSERT_EQ(browse.form->KvConverter()->CodePage(), "437");
    EXPECT_EQ(browse.panel(0), "Edit");
}

} // namespace

namespace {

// A data module that takes the session as the broker holds it: no server to log in to.
class SessionModule : public TdmBase {
public:
    using TdmBase::TdmBase;
    // Connecting reports success without contacting a server, so loading the rights works from the
    // brokers' session data alone.
    bool ConnectServer() override { return true; }
};

// A browse form started with the user's rights, over suppliers created by the
// user (no creator, or "DS"), by a member of a listed group and by someone else.
struct RightsForm {
    // The rights come from ServerData: POWER_DATA is the main rights string and EX_POWER holds
    // per-component overrides. The user is "DS" with group list 'G01','G02'. All of these are set
    // after FormCreate and before LoadUserRights reads them.
    explicit RightsForm(const QString& powerData, const QString& extraRights = {})
    {
        form = new TfrmBase;
        form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        module = new SessionModule(form);
        form->SetDataModule(module);
        TClientDataSet& main = *module->cdsMain();
        main.AddField(QStringLiteral("MA001"), kv::FieldType::String, 10);
        main.AddField(QStringLiteral("CREATOR"), kv::FieldType::String, 10);
        main.AddField(QStringLiteral("USR_GROUP"), kv::FieldType::String, 10);
        main.CreateDataSet();
        // Each record is S001 with no creator, S002 by DS, S003 by ZW in the listed group G02, and
        // S004 by LI in unlisted G09. These are the four cases the record-command test walks
        // through.
        const char* records[][3] = {{"S001", "", "G01"}, {"S002", "DS", "G01"}, {"S003", "ZW", "G02"},
                                    {"S004", "LI", "G09"}};
        for (const auto& record : records) {
            main.Append();
            main.FieldByName(QStringLiteral("MA001"))->SetAsString(QString::fromLatin1(record[0]));
            main.FieldByName(QStringLiteral("CREATOR"))->SetAsString(QString::fromLatin1(record[1]));
            main.FieldByName(QStringLiteral("USR_GROUP"))->SetAsString(QString::fromLatin1(record[2]));
            main.Post();
        }
        main.MergeChangeLog();
        main.First();
        form->FormCreate();
        TBrokers& brokers = *form->Brokers();
        brokers.UserID = QStringLiteral("DS");
        brokers.ServerData.setValue(QStringLiteral("POWER_DATA"), powerData);
        brokers.ServerData.setValue(QStringLiteral("EX_POWER"), extraRights);
        // The group list is a quoted, comma-separated string.
        brokers.ServerData.setValue(QStringLiteral("GROUP_LIST"), QStringLiteral("'G01','G02'"));
        form->LoadUserRights();
    }
    ~RightsForm()
    {
        if (form)
            form->Free();
    }
    // This uses the same lookup as the browse fixture, actions first and then widgets, but takes a
    // QString name.
    bool enabled(const QString& name) const
    {
        if (auto* action = form->findChild<QAction*>(name))
            return action->isEnabled();
        return form->findChild<QWidget*>(name)->isEnabled();
    }
    QPointer<TfrmBase> form;
    TdmBase* module = nullptr;
};

// Own records may be edited, the group's deleted, others' edited again; Add is not granted.
const QString OwnerDependentRights = QStringLiteral("0,N,Y,NYNNNNNNNNNN,NNYNNNN,NYNNNNN");

TEST(TfrmBaseRightsTest, RecordCommandsFollowWhoCreatedTheRecord)
{
    RightsForm rights(OwnerDependentRights);
    const struct {
        const char* name;
        int recordNumber;
        bool edit, erase;
    } rows[] = {
        {"no creator: own record", 1, true, false},
        {"created by the user", 2, true, false},
        {"creator of a listed group", 3, false, true},
        {"creator of another group", 4, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the current record is moved, with no explicit refresh. Edit and Delete are
        // therefore expected to follow record changes by themselves.
        rights.module->cdsMain()->SetRecNo(row.recordNumber);
        for (const char* prefix : {"mi", "btn"}) {
            const QString p = QString::fromLatin1(prefix);
            EXPECT_EQ(rights.enabled(p + "Edit"), row.edit) << prefix;
            EXPECT_EQ(rights.enabled(p + "Delete"), row.erase) << prefix;
            // Add stays off and Query stays on for every record, whoever created it.
            EXPECT_FALSE(rights.enabled(p + "Add")) << prefix;
            EXPECT_TRUE(rights.enabled(p + "Query")) << prefix;
        }
    }
}

TEST(TfrmBaseRightsTest, ExtraRightsSwitchComponentsLast)
{
    // Overrides are "name=Y/N" pairs separated by ';'. The list also names KvConverter and a name
    // with no component, next to two real commands.
    RightsForm rights(OwnerDependentRights, QStringLiteral("btnQuery=N;miDelete=Y;KvConverter=N;noSuchThing=Y"));
    rights.module->cdsMain()->SetRecNo(1);
    EXPECT_FALSE(rights.enabled(QStringLiteral("btnQuery")));
    // Switching off btnQuery leaves miQuery enabled, so an override touches only the component it
    // names.
    EXPECT_TRUE(rights.enabled(QStringLiteral("miQuery")));
    EXPECT_TRUE(rights.enabled(QStringLiteral("miDelete"))) << "own record without the delete right, switched on";
    // On record 1, miDelete is switched on while btnDelete keeps the state the rights gave it.
    EXPECT_FALSE(rights.enabled(QStringLiteral("btnDelete")));
}

TEST(TfrmBaseRightsTest, StartShowsModeCounterAndConnection)
{
    RightsForm rights(OwnerDependentRights);
    rights.module->RecordCount = 4;
    rights.module->cdsMain()->SetRecNo(3);
    // With a total of 4, moving to record 3 updates the counter to "3/4" without any explicit
    // refresh.
    EXPECT_EQ(rights.form->StatusPanel(3)->text(), "3/4");
    EXPECT_EQ(rights.form->StatusPanel(4)->text(),
              rights.module->MIDAS()->Address() + " - " + QString::number(rights.module->MIDAS()->Port()));
    EXPECT_FALSE(rights.module->FieldManagement());
}

} // namespace

namespace {

// A browse form with an edit of MA002 on it.
struct FormWithEdit : BrowseForm {
    FormWithEdit()
    {
        // The edit is bound to dsMain and MA002. Its object name lets the field-access and
        // required-field checks reach it through its data field.
        edit = new TDBEdit(form);
        edit->setObjectName(QStringLiteral("edMA002"));
        edit->SetDataSource(module->dsMain());
        edit->SetDataField(QStringLiteral("MA002"));
    }
    TDBEdit* edit = nullptr;
};

TEST(TfrmBaseFieldsTest, FieldAccess)
{
    FormWithEdit readOnly;
    // The access list holds "data set:field" entries separated by ';'. Entries for an unknown data
    // set (cdsNone) or an unknown field (NOFIELD) must change nothing, so MA001 stays writable.
    readOnly.form->ApplyFieldAccess(QStringLiteral("cdsMain:MA002;cdsNone:MA001;cdsMain:NOFIELD"),
                                    QStringLiteral("ReadOnly"));
    TField& field = *readOnly.main().FieldByName(QStringLiteral("MA002"));
    EXPECT_TRUE(field.ReadOnly());
    EXPECT_TRUE(field.Visible());
    EXPECT_TRUE(readOnly.edit->ReadOnly());
    // A read-only field also makes its bound edit read-only and removes it from focus, while the
    // field stays visible.
    EXPECT_EQ(readOnly.edit->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(readOnly.main().FieldByName(QStringLiteral("MA001"))->ReadOnly());

    FormWithEdit disabled;
    // The field is given in lower case and still matches MA002. "Disabled" hides the field,
    // unbinds the edit by clearing its DataField and disables the edit.
    disabled.form->ApplyFieldAccess(QStringLiteral("cdsMain:ma002"), QStringLiteral("Disabled"));
    EXPECT_FALSE(disabled.main().FieldByName(QStringLiteral("MA002"))->Visible());
    EXPECT_TRUE(disabled.edit->DataField().isEmpty());
    EXPECT_FALSE(disabled.edit->isEnabled());
}

TEST(TfrmBaseFieldsTest, RequiredFieldLeftBlank)
{
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    FormWithEdit browse;
    browse.form->show();
    QApplication::setActiveWindow(browse.form);
    browse.form->SetRequiredFields(QStringLiteral("cdsMain:MA002"));
    // Merging "cdsMain:MA001,ma002" into "cdsMain:MA002" leaves "cdsMain:MA001,ma002", as the next
    // assertion expects.
    browse.form->MergeRequiredFields(QStringLiteral("cdsMain:MA001,ma002"));
    EXPECT_EQ(browse.form->RequiredFields(), "cdsMain:MA001,ma002");
    // With the form still in browse mode, the check passes even though MA002 is blank.
    EXPECT_TRUE(browse.form->CheckRequired(browse.main())) << "browse mode checks nothing";

    browse.form->SetEditMode(TfrmBase::emAdd);
    browse.main().Append();
    browse.main().FieldByName(QStringLiteral("MA001"))->SetAsString(QStringLiteral("S009"));
    // The display label is set before the check that reports the blank field.
    browse.main().FieldByName(QStringLiteral("MA002"))->SetDisplayLabel(QStringLiteral("简称"));
    EXPECT_FALSE(browse.form->CheckRequired(browse.main()));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().type, kv::DialogType::Error);
    EXPECT_TRUE(dialogs.messages().first().text.startsWith(QStringLiteral("消息 000003")));
    // After the error, focus goes to the edit bound to the blank field, so the form must be shown
    // and active.
    EXPECT_EQ(QApplication::focusWidget(), browse.edit);

    browse.main().FieldByName(QStringLiteral("MA002"))->SetAsString(QStringLiteral("新厂"));
    // Once MA002 has a value, the same check passes with no further dialog.
    EXPECT_TRUE(browse.form->CheckRequired(browse.main()));
}

TEST(TfrmBaseTest, AViewThatCannotBeSavedIsSaidAndLogged)
{
    kvtest::ProfileInstallation installation;
    // A folder below a plain file cannot be made.
    const QString blocker = installation.folder.writeFile("blocker", "not a folder");
    // The view path points below a plain file, so creating "<blocker>/views" must fail.
    installation.writeClientFile("KeelsonC.ini", "[Client Components]\nGridViewDataPath=" + blocker.toUtf8() + "/views\n");
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    BrowseForm browse;
    // Triggering NG tries to save the grid view. The failure must surface once as an error dialog
    // and once in the client's alert log under "knlBase-103".
    browse.form->findChild<QAction*>(QStringLiteral("NG"))->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().type, kv::DialogType::Error);
    EXPECT_TRUE(dialogs.messages().first().text.startsWith(QStringLiteral("视图保存失败: cannot create ")))
        << dialogs.messages().first().text.toStdString();
    EXPECT_TRUE(kvtest::alertLogText(installation.clientFolder(), "knlBase-103").contains("cannot create"));
}

TEST(TfrmBaseTest, AddWhoseRequeryFailedShowsTheReasonAndTheFormStaysBrowsing)
{
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    BrowseForm browse;
    // cdsMain here is a local data set: no provider answers its requery.
    QAction* add = browse.form->findChild<QAction*>(QStringLiteral("miAdd"));
    ASSERT_TRUE(add->isEnabled());
    // Browse mode is set explicitly, and its panel text is captured to compare against after the
    // failed Add.
    browse.form->SetEditMode(TfrmBase::emBrowse);
    const QString browsing = browse.panel(0);
    // The requery failure must not escape the trigger. It appears only as one error dialog with
    // non-empty text.
    EXPECT_NO_THROW(add->trigger());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().type, kv::DialogType::Error);
    EXPECT_FALSE(dialogs.messages().first().text.isEmpty());
    // After the failure the form must look untouched: still browsing, not inserting, the same mode
    // text and Add still enabled.
    EXPECT_EQ(browse.form->EditMode(), TfrmBase::emBrowse);
    EXPECT_NE(browse.main().State(), dsInsert);
    EXPECT_EQ(browse.panel(0), browsing);
    EXPECT_TRUE(add->isEnabled());
}

} // namespace

namespace {

// The form counts every F2 lookup that reaches it and then passes the key on to the base handling.
class LookupCountingForm : public TfrmBase {
public:
    int lookups = 0;
    void OnF2Key(int key, QWidget* control) override
    {
        ++lookups;
        TfrmBase::OnF2Key(key, control);
    }
};

} // namespace

// A control read-only through the framework's own flag (check box, combo box,
// grid) swallows the lookup keys as a read-only edit does.
TEST(TfrmBaseTest, LookupKeysStopAtReadOnlyControls)
{
    QPointer<LookupCountingForm> form = new LookupCountingForm;
    // The guard frees the form at scope exit unless it has already been destroyed. This form gets
    // no data module.
    const auto freeForm = qScopeGuard([&form] {
        if (form)
            form->Free();
    });
    form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
    form->FormCreate();
    auto* checkBox = new TDBCheckBox(form);
    auto* comboBox = new TwwDBComboBox(form);
    auto* grid = new TwwDBGrid(form);
    auto* edit = new QLineEdit(form);
    // The check box and combo box are made read-only through the shared data-control interface,
    // and the grid through its own setter. The plain QLineEdit stays writable.
    for (TDataControl* control : std::initializer_list<TDataControl*>{checkBox, comboBox})
        control->SetReadOnly(true);
    grid->SetReadOnly(true);
    form->show();
    QApplication::setActiveWindow(form);
    const struct {
        const char* name;
        QWidget* control;
        int lookups;
    } rows[] = {
        {"read-only check box", checkBox, 0},
        {"read-only combo box", comboBox, 0},
        {"read-only grid", grid, 0},
        {"writable edit", edit, 1},
    };
    // Each row resets the counter, focuses its control and presses F2. A read-only control must
    // swallow the key, giving 0 lookups, while the writable edit reaches the form once.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        form->lookups = 0;
        row.control->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(row.control, Qt::Key_F2);
        EXPECT_EQ(form->lookups, row.lookups);
    }
}
