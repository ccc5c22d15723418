// The application server's daemon killed with SIGKILL while the head form works
// with it, and started again: the form says the connection was lost, keeps the
// record the user was typing, and works again after the restart without losing
// or doubling anything.
#include "DaemonProcess.h"

#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "framework/data/TdmSingle.h"
#include "framework/forms/TfrmSingle.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/BoxTexts.h"
#include "support/ConnectedForm.h"
#include "support/FirstCell.h"
#include "support/TempDir.h"

#include <QAction>
#include <QLabel>
#include <memory>
#include <gtest/gtest.h>

using kv::Variant;
using kv::server::DemoIdentity;
using kvtest::firstCell;

namespace {

// Loop-back address the daemon listens on and every session connects to; the port comes from the
// daemon once it runs.
const QString DaemonHost = QStringLiteral("127.0.0.5");

using SingleSession = kvtest::ConnectedForm<TdmSingle, TfrmSingle>;

class DaemonFaultTest : public ::testing::Test {
protected:
    // Members start in declaration order: database is built from folder, dialogsGuard from
    // dialogs, and the demo data is written before the daemon starts serving it.
    DaemonFaultTest() : dialogsGuard(dialogs)
    {
        kv::server::DemoData::ensure(database);
        daemon = std::make_unique<kvtest::DaemonProcess>(DaemonHost, database);
    }

    // A head form logged in on the daemon, its commands as the start leaves them.
    std::unique_ptr<SingleSession> loggedInSession()
    {
        auto session = std::make_unique<SingleSession>(database, DaemonHost, daemon->port(), "dmSingle",
                                                       SingleSession::Session{DemoIdentity::user, "SYS150=Y"});
        // EXPECT, not ASSERT, because an ASSERT cannot return from a function that returns a
        // value.
        EXPECT_TRUE(session->module->ConnectServer());
        // OnRecordChange sets the enabled state of the form's commands, so trigger finds the menu
        // items as a user would after the start.
        session->form->OnRecordChange(*session->module->cdsMain());
        return session;
    }

    QStringList boxTexts() const { return kvtest::boxTexts(dialogs); }

    kvtest::TempDir folder;
    const QString database = folder.filePath("demo.sqlite");
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService dialogsGuard;
    // Held by pointer so the constructor can start it only after the demo data exists.
    std::unique_ptr<kvtest::DaemonProcess> daemon;
};

TEST_F(DaemonFaultTest, RequeryAfterTheDaemonDiedMidQuerySaysSoAndWorksAfterTheRestart)
{
    SingleSession session(database, DaemonHost, daemon->port(), "dmSingle", {DemoIdentity::user, "SYS150=Y"});
    TfrmSingle& form = *session.form;
    ASSERT_TRUE(session.module->ConnectServer());
    TClientDataSet& main = *session.module->cdsMain();
    ASSERT_TRUE(main.Active());
    // Records still to fetch mean a later step needs the server after the kill.
    ASSERT_FALSE(main.AllRecordsFetched());   // the suppliers come in packets

    daemon->kill();
    // The rest of the list was still to come.
    EXPECT_THROW(main.GetNextPacket(), kv::AutomationError);
    // The filter requeries; the form catches the failure and shows exactly one error box instead
    // of throwing.
    form.SetMainFilter(main, "All", "MA001");
    ASSERT_EQ(dialogs.messages().size(), 1) << boxTexts().join('\n').toStdString();
    const kv::MessageRequest& box = dialogs.messages().first();
    EXPECT_EQ(box.type, kv::DialogType::Error);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Application server %1:%2 unreachable").arg(DaemonHost).arg(daemon->port())))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith("What you typed is kept; repeat the command once the application server is running "
                                  "again."))
        << box.text.toStdString();
    // The same failure is written to the session's log under knlBase-103.
    EXPECT_TRUE(session.logText("knlBase-103").contains("unreachable"));
    // The lost flag stays set until a command reaches the server again.
    EXPECT_TRUE(form.ServerSessionLost());

    // Still away: the next command says so again.
    dialogs.clear();
    form.SetMainFilter(main, "MA001='S002'", "MA001");
    EXPECT_EQ(dialogs.messages().size(), 1);

    // restart reuses the port, so the session reaches the new daemon at the address it already
    // has.
    daemon->restart();
    dialogs.clear();
    form.SetMainFilter(main, "MA001>='S002'", "MA001");
    // The first command after the restart shows no box and clears the lost flag.
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_FALSE(form.ServerSessionLost());
    ASSERT_TRUE(main.Active());
    // With the filter MA001>='S002' and order MA001, the first supplier is S002.
    EXPECT_EQ(main.FieldByName("MA001")->AsString(), "S002");
}

TEST_F(DaemonFaultTest, SaveAfterTheDaemonDiedKeepsWhatWasTypedAndSavesItAfterTheRestart)
{
    SingleSession session(database, DaemonHost, daemon->port(), "dmSingle", {DemoIdentity::user, "SYS150=Y"});
    TfrmSingle& form = *session.form;
    ASSERT_TRUE(session.module->ConnectServer());
    session.module->Form.mode = [] { return 1; };
    TClientDataSet& main = *session.module->cdsMain();
    // FLAG is read before the edit so the later save can be shown to raise it.
    const QString flagBefore = firstCell(database, "SELECT FLAG FROM PURMA WHERE MA001='S003'");
    ASSERT_TRUE(main.Locate("MA001", Variant("S003")));
    form.SetEditMode(TfrmBase::emEdit);
    main.Edit();
    main.FieldByName("MA002")->SetAsString("断线后简称");

    daemon->kill();
    // DoSave answers false and shows one box, but must leave the edit in place.
    EXPECT_FALSE(form.DoSave());
    ASSERT_EQ(dialogs.messages().size(), 1) << boxTexts().join('\n').toStdString();
    EXPECT_TRUE(boxTexts().first().contains("unreachable")) << boxTexts().first().toStdString();
    // What was typed is still there, waiting to be saved.
    EXPECT_EQ(main.FieldByName("MA001")->AsString(), "S003");
    EXPECT_EQ(main.FieldByName("MA002")->AsString(), "断线后简称");
    EXPECT_TRUE(main.State() == dsEdit || main.ChangeCount() > 0);
    // PendingFlag shows the form still holds changes to send.
    EXPECT_TRUE(form.PendingFlag);

    daemon->restart();
    dialogs.clear();
    // The same pending edit saves after the restart without being typed again.
    EXPECT_TRUE(form.DoSave()) << boxTexts().join('\n').toStdString();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(firstCell(database, "SELECT MA002 FROM PURMA WHERE MA001='S003'"), "断线后简称");
    // A higher FLAG and a single S003 row show the save updated the record once rather than
    // inserting a copy.
    EXPECT_GT(firstCell(database, "SELECT FLAG FROM PURMA WHERE MA001='S003'").toInt(), flagBefore.toInt());
    EXPECT_EQ(firstCell(database, "SELECT COUNT(*) FROM PURMA WHERE MA001='S003'"), "1");
    // No change is left to send, so a further save would not repeat it.
    EXPECT_EQ(main.ChangeCount(), 0);
}

// The commands of the form run from their menu items, as the user starts them.
void trigger(TfrmBase& form, const char* itemName)
{
    // Looks the action up by object name among the form's children; an ASSERT here ends only this
    // helper, with the calling test marked failed.
    auto* item = form.findChild<QAction*>(QString::fromLatin1(itemName));
    ASSERT_TRUE(item) << itemName;
    ASSERT_TRUE(item->isEnabled()) << itemName;
    item->trigger();
}

TEST_F(DaemonFaultTest, AddWhoseRequeryMetTheLostServerSaysSoOnceAndLeavesTheFormBrowsing)
{
    const std::unique_ptr<SingleSession> session = loggedInSession();
    TfrmSingle& form = *session->form;
    TClientDataSet& main = *session->module->cdsMain();

    daemon->kill();
    // miAdd requeries for its empty result; the lost server must be handled inside the command,
    // not thrown out of trigger.
    EXPECT_NO_THROW(trigger(form, "miAdd"));
    ASSERT_EQ(dialogs.messages().size(), 1) << boxTexts().join('\n').toStdString();
    EXPECT_TRUE(boxTexts().first().contains("unreachable")) << boxTexts().first().toStdString();
    // The failed add leaves the form browsing, with the status panel showing the browse text.
    EXPECT_EQ(form.EditMode(), TfrmBase::emBrowse);
    EXPECT_NE(main.State(), dsInsert);
    EXPECT_EQ(form.StatusPanel(0)->text(), "浏览");

    daemon->restart();
    dialogs.clear();
    EXPECT_NO_THROW(trigger(form, "miAdd"));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
    // After the restart the same menu item puts the form in add mode with the dataset inserting.
    EXPECT_EQ(form.EditMode(), TfrmBase::emAdd);
    EXPECT_EQ(main.State(), dsInsert);
}

TEST_F(DaemonFaultTest, AddWhoseRequeryTheServerRefusedShowsTheServersReason)
{
    const std::unique_ptr<SingleSession> session = loggedInSession();
    TfrmSingle& form = *session->form;
    TClientDataSet& main = *session->module->cdsMain();
    // The empty result of a new record is ordered by the key fields: a key the
    // table does not have makes the server refuse the requery.
    session->module->SetKeyFields("NOSUCHKEY");

    EXPECT_NO_THROW(trigger(form, "miAdd"));
    ASSERT_EQ(dialogs.messages().size(), 1) << boxTexts().join('\n').toStdString();
    EXPECT_EQ(dialogs.messages().first().type, kv::DialogType::Error);
    // The box shows the server's own text, which names the bad key.
    EXPECT_TRUE(boxTexts().first().contains("NOSUCHKEY")) << boxTexts().first().toStdString();
    EXPECT_EQ(form.EditMode(), TfrmBase::emBrowse);
    EXPECT_NE(main.State(), dsInsert);
    EXPECT_TRUE(session->logText("knlBase-103").contains("NOSUCHKEY"));
}

TEST_F(DaemonFaultTest, NavigationThatMeetsTheLostServerSaysSoAndTheFormGoesOn)
{
    const std::unique_ptr<SingleSession> session = loggedInSession();
    TfrmSingle& form = *session->form;
    TClientDataSet& main = *session->module->cdsMain();
    // On the last supplier of the first packet both steps need the next one.
    main.Last();
    // The cursor sits on the last record of the first packet; every failed step must leave it on
    // this record number.
    const int lastFetched = main.RecNo();
    ASSERT_FALSE(main.AllRecordsFetched());

    daemon->kill();
    // miNext, miLast and miNext again each need the next packet, so each must give exactly one box
    // and leave the form browsing.
    for (const char* item : {"miNext", "miLast", "miNext"}) {
        SCOPED_TRACE(item);
        dialogs.clear();
        EXPECT_NO_THROW(trigger(form, item));
        ASSERT_EQ(dialogs.messages().size(), 1) << boxTexts().join('\n').toStdString();
        EXPECT_EQ(dialogs.messages().first().type, kv::DialogType::Error);
        EXPECT_TRUE(boxTexts().first().contains("unreachable")) << boxTexts().first().toStdString();
        EXPECT_TRUE(boxTexts().first().endsWith("once the application server is running again."));
        EXPECT_EQ(main.RecNo(), lastFetched);
        EXPECT_EQ(form.EditMode(), TfrmBase::emBrowse);
    }
    // What needs no server still works.
    dialogs.clear();
    // miFirst moves among records already fetched, so it needs no server and shows no box.
    EXPECT_NO_THROW(trigger(form, "miFirst"));
    EXPECT_EQ(main.RecNo(), 1);
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
}

} // namespace
