// A log folder that cannot be written: every log call answers false and the head
// form goes on working through the daemon, requerying and saving as before; a
// failure that would have been logged is lost to the log, never to the user's data.
#include "DaemonProcess.h"
#include "ReadOnlyFolder.h"

#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "environment/AlertLog.h"
#include "framework/data/TdmSingle.h"
#include "framework/forms/TfrmSingle.h"
#include "platform/system/WindowsPath.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/ConnectedForm.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

using kv::Variant;
using kv::server::DemoIdentity;

namespace {

TEST(ReadOnlyLogFolder, LoggingAnswersFalseAndTheFormKeepsWorking)
{
    kvtest::TempDir folder;
    const QString database = folder.filePath("demo.sqlite");
    kv::server::DemoData::ensure(database);
    kvtest::DaemonProcess daemon(QStringLiteral("127.0.0.8"), database);
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService dialogsGuard(dialogs);
    kvtest::ConnectedForm<TdmSingle, TfrmSingle> session(database, daemon.host(), daemon.port(), "dmSingle",
                                                         {DemoIdentity::user, "SYS150=Y"});
    TfrmSingle& form = *session.form;
    ASSERT_TRUE(session.module->ConnectServer());
    session.module->Form.mode = [] { return 1; };
    TClientDataSet& main = *session.module->cdsMain();

    const QString logFolder = kv::WindowsPath::toPosix(kv::alertLogFolder());
    ASSERT_TRUE(logFolder.startsWith(session.installation.folder.path())) << logFolder.toStdString();
    {
        kvtest::ReadOnlyFolder readOnly(logFolder, session.installation.folder.path());
        EXPECT_FALSE(WriteAlertLog("knlBase-103", "probe"));
        EXPECT_FALSE(WriteGeneratorLog("probe"));

        // A requery the server refuses would be logged: it is not, and nothing else changes.
        form.SetMainFilter(main, "NOSUCHCOLUMN='x'", "MA001");
        EXPECT_FALSE(main.Active());
        EXPECT_TRUE(dialogs.messages().isEmpty());
        form.SetMainFilter(main, "MA001>='S002'", "MA001");
        ASSERT_TRUE(main.Active());
        EXPECT_EQ(main.FieldByName("MA001")->AsString(), "S002");

        form.SetEditMode(TfrmBase::emEdit);
        main.Edit();
        main.FieldByName("MA002")->SetAsString("只读日志");
        EXPECT_TRUE(form.DoSave());
    }
    kv::server::Database check(database);
    EXPECT_EQ(check.query("SELECT MA002 FROM PURMA WHERE MA001='S002'").rows.at(0).at(0).toString(), "只读日志");
    EXPECT_TRUE(QDir(logFolder).entryList(QDir::Files).isEmpty());
}

} // namespace
