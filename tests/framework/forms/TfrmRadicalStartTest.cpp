// How a form root's start ends when it cannot go on, and what it reads first:
// a login the server refuses or answers with nothing, a client profile that
// cannot be decoded, the three profile strings, and the module library's
// properties on Ctrl+Alt+V.
#include "support/ProfileInstallation.h"
#include "environment/TCodeConverter.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmRadical.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/automation/ClassFactory.h"
#include "platform/automation/Dispatch.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TSocketConnection.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/RowNames.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using kv::Variant;

namespace {

// The start array as the tests pass it: user, company, company database, a zero, and the caller's
// block; the expected messages name KV and DEMO, and the profile test expects DEMODB to land in
// profile string 0.
const Variant startArray = Variant::arrayOf({"KV", "DEMO", "DEMODB", 0, "block"});

// Pages 15 to 29 only: no command, as for an empty "POWER_DATA".
TfrmRadical::RightsSet noCommandRights()
{
    // Matches the empty-power-data row of RightsFromPowerData: elements 15 to 29 are set and the
    // default 0 to 14 are not.
    TfrmRadical::RightsSet rights;
    for (int element = 15; element <= 29; ++element)
        rights.set(std::size_t(element));
    return rights;
}

// A form root started as the controller starts it, with its profile strings in view.
class StartedForm : public TfrmRadical {
public:
    StartedForm()
    {
        // The module file name must be set before FormCreate; for this name GetProgramId yields
        // VENQ31.
        SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        FormCreate();
    }
    // Index 0 holds the profile file path until InitializeForm replaces it with the company
    // database, index 1 the client folder, and index 2 the profile folder, as
    // ReadsTheThreeProfileStrings checks.
    QString profileString(int index) const { return profileStrings_[std::size_t(index)]; }
};

// The main server object as the test wants it to answer the login.
class LoginServer : public kv::DispatchObject {
public:
    // The accepted row expects SqlType 7 from Whatis and rights element 30 from the Y in the
    // second POWER_DATA token, which RightsFromPowerData also maps to 30.
    explicit LoginServer(Variant answer) : DispatchObject(QStringLiteral("VOVEZ01O.Class1"))
    {
        addMethod(QStringLiteral("Connect"), [answer](std::vector<Variant>&) { return answer; });
        addMethod(QStringLiteral("SvrData"), [](std::vector<Variant>&) {
            return Variant(QStringLiteral("USER_GROUP=G01\nPOWER_DATA=N,Y,N,NYNNNNRNNNNY,NNNNNNN,NNNNNNN"));
        });
        addMethod(QStringLiteral("Whatis"), [](std::vector<Variant>&) { return Variant(QStringLiteral("7")); });
    }
};

// The in-process main server answers every login with `answer` while the guard lives.
class LoginAnswer {
public:
    explicit LoginAnswer(const Variant& answer)
    {
        // The factory lambda holds its own copy of answer, so each server object it creates
        // answers Connect with that same value.
        kv::ClassFactory::instance().registerClass(QStringLiteral("VOVEZ01O.Class1"), [answer] {
            return kv::DispatchPtr(std::make_shared<LoginServer>(answer));
        });
        kv::ClassFactory::instance().registerClass(QStringLiteral("F2WindowS.Class1"), [] {
            return kv::DispatchPtr(std::make_shared<kv::DispatchObject>(QStringLiteral("F2WindowS.Class1")));
        });
    }
    // Unregistering both names keeps later tests in the process from getting these scripted
    // objects.
    ~LoginAnswer()
    {
        kv::ClassFactory::instance().unregisterClass(QStringLiteral("VOVEZ01O.Class1"));
        kv::ClassFactory::instance().unregisterClass(QStringLiteral("F2WindowS.Class1"));
    }
};

struct LoginRow {
    const char* name;
    Variant answer;
    bool accepted;
    // Compared to the text of the single error box in the refused rows, and unused in the accepted
    // row.
    const char* box;   // what the user reads, empty: nothing
};

class LoginAnswers : public ::testing::TestWithParam<LoginRow> {};

TEST_P(LoginAnswers, OnlyAnAnswerOfZeroStartsTheSession)
{
    const LoginRow& row = GetParam();
    kvtest::ProfileInstallation installation;
    installation.writeClientFile("KeelsonC.ini", "[Server Information]\nComputerName=127.0.0.1\n");
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    // The server must be registered before the form starts, because InitializeForm creates it
    // through the class factory.
    LoginAnswer server(row.answer);
    StartedForm form;
    // With these values, the accepted row expects DateFormatKind 3, and the refused rows still
    // expect the default 1 and an empty separator.
    form.Brokers()->SysInfo.setText(QStringLiteral("SYS001=3\nSYS002=-"));
    TdmRadical module;
    // A data set bound to a provider, opened only by a session the server accepts.
    auto* lookups = new TClientDataSet(&module);
    lookups->SetRemoteServer(module.MIDAS());
    // Only the refused rows set a provider and check that the data set stays inactive; the
    // accepted row does not look at it.
    if (!row.accepted)
        lookups->SetProviderName(QStringLiteral("pvdLookups"));
    form.SetDataModule(&module);

    EXPECT_EQ(form.InitializeForm(startArray), row.accepted);
    if (!row.accepted) {
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().at(0).type, kv::DialogType::Error);
        EXPECT_EQ(dialogs.messages().at(0).text, QString::fromUtf8(row.box));
        // A refused login leaves the pages-15-to-29 fallback rights, the same as an empty
        // POWER_DATA.
        EXPECT_EQ(form.Rights(), noCommandRights());
        EXPECT_FALSE(module.IsConnected());
        EXPECT_FALSE(lookups->Active());
        // Nothing of the refused session reaches the data module.
        EXPECT_EQ(module.DateFormatKind(), 1);
        EXPECT_EQ(module.DateSeparator(), "");
        EXPECT_EQ(form.SqlType(), 0);
        EXPECT_TRUE(form.Brokers()->ServerData.value("POWER_DATA").isEmpty());
    } else {
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_TRUE(module.IsConnected());
        EXPECT_EQ(module.DateFormatKind(), 3);
        EXPECT_EQ(form.SqlType(), 7);
        EXPECT_TRUE(form.Rights().test(30));
    }
}

// Empty and Null give the same text, and only a refusal with a value quotes that value, as in
// answer 1.
INSTANTIATE_TEST_SUITE_P(
    TfrmRadicalStart, LoginAnswers,
    ::testing::Values(
        LoginRow{"Refused", Variant(1), false,
                 "The login was refused: the application server refused the login of user KV in company DEMO (answer 1)."},
        LoginRow{"Empty", Variant(), false,
                 "The login was refused: the application server gave no answer to the login of user KV in company DEMO."},
        LoginRow{"Null", Variant::null(), false,
                 "The login was refused: the application server gave no answer to the login of user KV in company DEMO."},
        LoginRow{"Accepted", Variant(0), true, ""}),
    kvtest::RowName());

// A data module whose login the test decides, refusing without saying why.
class ScriptedDataModule : public TdmRadical {
public:
    // ConnectServer calls this with the module's brokers, so each test must set it before the
    // start; a call with no function set throws std::bad_function_call.
    std::function<bool(TBrokers&)> connect;
    bool ConnectServer() override { return connect(*Brokers()); }
};

TEST(TfrmRadicalStart, ALaterStartThatLogsInSucceeds)
{
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    StartedForm form;
    ScriptedDataModule module;
    bool accept = false;
    // accept is captured by reference, so setting it to true later changes what the second start
    // gets from the same module.
    module.connect = [&accept](TBrokers& brokers) {
        brokers.ServerData.setText(QStringLiteral("POWER_DATA=N,N,N,NYNNNNRNNNNY,NNNNNNN,NNNNNNN"));
        return accept;
    };
    form.SetDataModule(&module);
    // A bare false from ConnectServer gives a box with no reason, unlike the login-answer rows
    // above.
    EXPECT_FALSE(form.InitializeForm(startArray));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).text, "The login was refused: the application server did not accept it.");
    EXPECT_EQ(form.Rights(), noCommandRights());

    accept = true;
    // Clearing the dialogs lets the check after the second start see only that start's boxes.
    dialogs.clear();
    EXPECT_TRUE(form.InitializeForm(startArray));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Element 37 comes from this POWER_DATA, as the first ParseRights row shows, so the second
    // start read the rights again.
    EXPECT_TRUE(form.Rights().test(37));
}

TEST(TfrmRadicalStart, ReadsTheThreeProfileStrings)
{
    const QString user = kv::SystemInfo::userName();
    const struct {
        const char* name;
        QByteArray profileType;
        bool userProfile;
        QString profileFolder;   // below the client folder
    } rows[] = {
        {"SharedProfile", "0", false, ""},
        {"PerUserProfile", "1", true, "Profile/" + user + "/"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        kvtest::ProfileInstallation::Layout layout;
        layout.profileType = row.profileType;
        kvtest::ProfileInstallation installation(layout);
        installation.writeClientFile("KeelsonC.ini", "[Server Information]\nComputerName=127.0.0.1\n");
        // In the per-user layout the profile file is also written to the user's folder below the
        // client folder.
        if (row.userProfile)
            installation.writeClientFile(row.profileFolder + "KeelsonC.ini", "[Server Information]\nComputerName=127.0.0.1\n");
        StartedForm form;
        form.ReadClientProfile();
        // The expected strings use a backslash separator, so the folder comparison replaces it
        // with a slash on both sides.
        const QString client = installation.clientFolder() + "\\";
        EXPECT_EQ(form.profileString(1), client);
        EXPECT_EQ(form.profileString(2).replace('\\', '/'),
                  QString(client + row.profileFolder).replace('\\', '/'));
        // Only the file name of string 0 is checked, because the folder it sits in differs between
        // the two layouts.
        EXPECT_EQ(QFileInfo(form.profileString(0).replace('\\', '/')).fileName(), "KeelsonC.ini");
        // The start puts the company database in the first string.
        form.InitializeForm(startArray);
        // The third element of startArray replaces the profile path in string 0, and the client
        // folder in string 1 is unchanged.
        EXPECT_EQ(form.profileString(0), "DEMODB");
        EXPECT_EQ(form.profileString(1), client);
    }
}

TEST(TfrmRadicalStart, UndecodableProfileStopsTheStartWithABox)
{
    kvtest::ProfileInstallation installation;
    const QString profile = installation.writeClientFile(
        "KeelsonC.ini", "[CodePage]\nUICodePage=950\n[Server Information]\nComputerName=\x81\x20\n");
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    std::unique_ptr<StartedForm> form;
    // Building the form with this profile must not throw; the failure must come later, as a box
    // from InitializeForm.
    ASSERT_NO_THROW(form = std::make_unique<StartedForm>());
    // The converter could not read the profile either: it follows the system.
    EXPECT_EQ(form->KvConverter()->UICodePage(), "936");
    // The form is shown so the closing check at the end can see that it hid itself.
    form->show();
    EXPECT_FALSE(form->InitializeForm(startArray));
    ASSERT_EQ(dialogs.messages().size(), 1);
    const kv::MessageRequest& box = dialogs.messages().at(0);
    EXPECT_EQ(box.type, kv::DialogType::Error);
    EXPECT_EQ(box.caption, "Error!!");
    // The expected text has three lines: the profile and the bad line, the converter's own error,
    // and what the user should do.
    EXPECT_EQ(box.text, "The client profile " + profile + " cannot be read: line 4 is not valid text.\n" + profile
                            + ": Cannot decode GBK text: invalid byte sequence at byte 60\n"
                              "The program does not start; correct that line or save the file as UTF-8.");
    // Processing events lets the close that follows the box run before the visibility check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible()) << "the form closes itself";
}

// A dialog service that reads the modal forms it is handed.
class ReadingDialogService : public kv::ScriptedDialogService {
public:
    // Records the title and the four labels before delegating; a missing label is stored as a
    // placeholder, so the list comparison shows which one is absent.
    int execModal(QDialog& dialog) override
    {
        title = dialog.windowTitle();
        for (const char* name : {"lblPath", "lblSize", "lblModified", "lblVersion"}) {
            const QLabel* label = dialog.findChild<QLabel*>(name);
            values << (label ? label->text() : QStringLiteral("<no %1>").arg(name));
        }
        // The base service records the modal, which is what modals() returns in the test.
        return ScriptedDialogService::execModal(dialog);
    }
    QString title;
    QStringList values;
};

TEST(TfrmRadicalStart, CtrlAltVShowsTheLibrarysProperties)
{
    kvtest::TempDir folder;
    // A 1234-byte file, so the expected size text shows the group separator as "1,234".
    const QString library = folder.writeFile("Venq31c.so", QByteArray(1234, 'x'));
    ReadingDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    TfrmRadical form;
    form.SetModuleFileName(library);
    form.FormCreate();
    form.show();
    // The form must be the active window for the key click to reach its shortcut.
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(dialogs.modals().size(), 1);
    EXPECT_EQ(dialogs.modals().at(0).objectName, "FilePropertiesDialog");
    EXPECT_EQ(dialogs.title, "Venq31c.so 属性");
    // The expected time is formatted from the file itself, so the check holds whenever the file
    // was written.
    const QString modified = QFileInfo(library).lastModified().toString("yyyy/MM/dd hh:mm:ss");
    EXPECT_EQ(dialogs.values, QStringList({library, "1,234 字节", modified, form.VersionString()}));
}

} // namespace
