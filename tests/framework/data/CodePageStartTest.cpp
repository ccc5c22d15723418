// A form started under a traditional-Chinese screen (UI code page 950) over the
// demo company's simplified database (936), with the real conversion library:
// the supplier data shows in traditional script and what the user types is
// stored in simplified script; labels follow the screen; code entry converts and
// puts the focus on the field's control. A refused login on the same server.
#include "DemoServerFixture.h"
#include "support/FirstCell.h"
#include "support/TestDatabase.h"
#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerEnvironment.h"
#include "support/ProfileInstallation.h"
#include "environment/TCodeConverter.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmSingle.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/dataset/TSocketConnection.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using kv::Variant;
using kv::server::DemoIdentity;
using kvtest::firstCell;

namespace {

// A form root with the single data module, started as the shell starts it, on a
// client whose profile names the code pages and the in-process server.
class StartedSession {
public:
    // The database path is set first because the in-process server reads it when the form logs in;
    // the profile fixes the database code page at 936 and varies only the screen's.
    StartedSession(const QString& databasePath, const QString& uiCodePage, const QString& user = DemoIdentity::user)
    {
        kv::server::ServerEnvironment::setDatabasePath(databasePath);
        installation.writeClientFile("KeelsonC.ini",
                                     QStringLiteral("[CodePage]\nUICodePage=%1\nDBCodePage=936\n"
                                                    "[Server Information]\nComputerName=127.0.0.1\n")
                                         .arg(uiCodePage)
                                         .toUtf8());
        // FormCreate runs before the module is made with the form as its argument, and
        // SetDataModule comes before InitializeForm, so the start finds its module.
        form = new TfrmRadical;
        form->SetModuleFileName("/opt/kvt/Venq31c.so");
        form->FormCreate();
        module = new TdmSingle(form);
        module->setObjectName("dmSingle");
        module->MIDAS()->SetServerName(TdmRadical::MainServerProgId);
        form->SetDataModule(module);
        // The start arguments are user, company, database name, 0 and an empty array; the result
        // decides every test's first assertion.
        started = form->InitializeForm(Variant::arrayOf(
            {user, DemoIdentity::company, DemoIdentity::databaseName, 0, Variant::createArray(0, -1)}));
    }
    ~StartedSession()
    {
        // The form is held through a QPointer, so a form already destroyed reads as null and Free
        // is skipped.
        if (form)
            form->Free();
        // Cleared so a later session does not inherit this database path.
        kv::server::ServerEnvironment::setDatabasePath({});
    }

    kv::ScriptedDialogService dialogs;
    // Declared after `dialogs`, so the scope is built once the service exists and is torn down
    // before it.
    kv::ScopedDialogService dialogScope{dialogs};
    kvtest::ProfileInstallation installation;
    QPointer<TfrmRadical> form;
    TdmSingle* module = nullptr;
    bool started = false;
};

TEST(CodePageStart, TraditionalScreenOverASimplifiedDatabase)
{
    QTemporaryDir folder;
    // A copy, because this test writes; the shared demo database stays as the other tests expect
    // it.
    const QString database = kvtest::demoCopy(kvtest::demoDatabase(), folder.filePath("codepage.sqlite"));
    ASSERT_FALSE(database.isEmpty());
    // Gives S001 a known simplified name, so the traditional text shown below has a fixed input.
    kvtest::runSql(database, "UPDATE PURMA SET MA002='华东电子' WHERE MA001='S001'");
    StartedSession session(database, "950");
    ASSERT_TRUE(session.started) << session.dialogs.messages().value(0).text.toStdString();
    // Set under screen 950; the 936 test below expects none.
    ASSERT_TRUE(session.form->KvConverter()->HasTranslator());
    TClientDataSet& main = *session.module->cdsMain();
    ASSERT_TRUE(main.Active());
    ASSERT_TRUE(main.Locate("MA001", Variant("S001")));

    TField& shortName = *main.FieldByName("MA002");
    // DisplayText is converted for the screen while AsString keeps the stored simplified value.
    EXPECT_EQ(shortName.DisplayText(), "華東電子");
    EXPECT_EQ(shortName.AsString(), "华东电子");
    EXPECT_EQ(main.FieldByName("CREATOR")->DisplayLabel(), "錄入者");
    EXPECT_EQ(main.FieldByName("FLAG")->DisplayLabel(), "標識");
    EXPECT_EQ(main.FieldByName("MultiSelected")->DisplayLabel(), "選定");

    main.Edit();
    // Traditional input is stored simplified, and the apply below shows that value reached the
    // file.
    shortName.SetText("華南貿易");
    EXPECT_EQ(shortName.AsString(), "华南贸易");
    ASSERT_TRUE(session.module->ApplyDataSet(main));
    EXPECT_EQ(firstCell(database, "SELECT MA002 FROM PURMA WHERE MA001='S001'"), "华南贸易");

    // Opened again, the labels and the text fields follow the screen once more,
    // and a label that outlived the opening is not converted twice.
    main.Close();
    main.Open();
    ASSERT_TRUE(main.Locate("MA001", Variant("S001")));
    EXPECT_EQ(main.FieldByName("MA002")->DisplayText(), "華南貿易");
    EXPECT_EQ(main.FieldByName("CREATOR")->DisplayLabel(), "錄入者");
    EXPECT_EQ(main.FieldByName("MultiSelected")->DisplayLabel(), "選定");
}

TEST(CodePageStart, CodeEntryConvertsAndMovesTheFocus)
{
    StartedSession session(kvtest::demoDatabase(), "950");
    ASSERT_TRUE(session.started);
    // The second line edit is bound to MA012 of cdsMain through its DataField and DataSetName
    // properties; the first one takes the focus beforehand, so a move of focus onto the bound
    // control can be seen.
    auto* layout = new QVBoxLayout(session.form);
    auto* other = new QLineEdit(session.form);
    auto* fullName = new QLineEdit(session.form);
    fullName->setProperty("DataField", "MA012");
    fullName->setProperty("DataSetName", "cdsMain");
    layout->addWidget(other);
    layout->addWidget(fullName);
    session.form->show();
    // Makes the form the active window, so focusWidget reports a widget inside it.
    QApplication::setActiveWindow(session.form);
    other->setFocus();

    TClientDataSet& main = *session.module->cdsMain();
    TField& field = *main.FieldByName("MA012");
    // Binds the field's text format under that name, which is what routes SetText through
    // conversion and focus.
    session.module->TextFormats().Bind(field, "ProviderFieldSetText");
    main.Edit();
    field.SetText("臺北電子");
    EXPECT_EQ(field.AsString(), "台北电子");
    EXPECT_EQ(QApplication::focusWidget(), fullName);
    // Discards the edit, because this test runs on the shared demo database rather than a copy.
    main.Cancel();
}

TEST(CodePageStart, SimplifiedScreenConvertsNothing)
{
    StartedSession session(kvtest::demoDatabase(), "936");
    ASSERT_TRUE(session.started);
    // Under 936 nothing is translated: labels stay simplified and MA002 gets no OnGetText handler.
    EXPECT_FALSE(session.form->KvConverter()->HasTranslator());
    TClientDataSet& main = *session.module->cdsMain();
    EXPECT_EQ(main.FieldByName("CREATOR")->DisplayLabel(), "录入者");
    EXPECT_EQ(main.FieldByName("MultiSelected")->DisplayLabel(), "选定");
    EXPECT_FALSE(main.FieldByName("MA002")->OnGetText);
}

TEST(CodePageStart, RefusedLoginLeavesEverythingClosed)
{
    // A user the demo company does not have, so the server refuses the login.
    StartedSession session(kvtest::demoDatabase(), "936", "NOBODY");
    EXPECT_FALSE(session.started);
    ASSERT_EQ(session.dialogs.messages().size(), 1);
    EXPECT_EQ(session.dialogs.messages().at(0).text,
              "The login was refused: the application server refused the login of user NOBODY in company KVT01 "
              "(answer 1).");
    // After the refusal the module is not connected, the main set is closed and the lookup
    // connection is down.
    EXPECT_FALSE(session.module->IsConnected());
    EXPECT_FALSE(session.module->cdsMain()->Active());
    EXPECT_FALSE(session.module->scLookUpData()->Connected());
    // Right 37 is clear after the refusal while 15 is still set.
    EXPECT_FALSE(session.form->Rights().test(37));
    EXPECT_TRUE(session.form->Rights().test(15));
}

} // namespace
