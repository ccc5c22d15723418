// The controller's ways of ending its form run the form's own close handling as
// a user's close does, and a shell may free the controller when it hears code
// 304: nothing of the controller is touched after that (run it under the
// address sanitizer to see). Also what Init answers when the start fails.
#include "ControllerFixture.h"

#include "support/ProfileInstallation.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmRadical.h"
#include "module/LibraryClasses.h"
#include "support/RowNames.h"

#include <QCoreApplication>
#include <QTimer>

using namespace kvtest;

namespace {

// A form that counts how often its own close handling runs.
int formCloses = 0;

// Counts each run of the close handling in formCloses, then runs the base handling so the close
// goes on as usual.
class CountingForm : public TfrmRadical {
public:
    using TfrmRadical::TfrmRadical;

protected:
    void FormClose(TCloseAction& action) override
    {
        ++formCloses;
        TfrmRadical::FormClose(action);
    }
};

// Makes the controller create CountingForm by swapping frmRadicalClass, and resets the counter for
// each test.
class CloseHandling : public ControllerFixture {
protected:
    CloseHandling()
        : savedClass_(std::exchange(frmRadicalClass, &CreateFormOf<CountingForm>))
    {
        formCloses = 0;
    }
    ~CloseHandling() override
    {
        // The controller is freed while CountingForm is still the form class; the saved class is
        // put back only afterwards, for the tests that follow.
        controller.reset();
        frmRadicalClass = savedClass_;
    }

private:
    frmRadicalClassRef savedClass_;
};

// end is one way of ending the form, and formCloses is how often its close handling must have run.
struct EndCase {
    const char* name;
    std::function<void(TDLLMTCtrller&)> end;
    int formCloses;
};

void userCloses(TDLLMTCtrller& controller)
{
    // close() is followed by processEvents so that work queued by the close runs before anything
    // is counted.
    controller.Form()->close();
    QCoreApplication::processEvents();
}

// FreeForm(true) ends the form without its close handling, so that row expects 0 runs while the
// other two expect 1.
const EndCase endCases[] = {
    {"UserClose", userCloses, 1},
    {"FreeForm", [](TDLLMTCtrller& controller) { controller.FreeForm(false); }, 1},
    {"FreeFormSilent", [](TDLLMTCtrller& controller) { controller.FreeForm(true); }, 0},
};

class EndingTheForm : public CloseHandling, public ::testing::WithParamInterface<EndCase> {};

} // namespace

TEST_P(EndingTheForm, RunsTheFormsOwnCloseHandlingLikeTheUser)
{
    ASSERT_EQ(controller->Init(startArray()), 0);
    controller->SetVisible(true);
    GetParam().end(*controller);
    EXPECT_EQ(formCloses, GetParam().formCloses);
}

INSTANTIATE_TEST_SUITE_P(Controller, EndingTheForm, ::testing::ValuesIn(endCases),
                         kvtest::RowName());

// Destroying a started controller whose form is still open runs the form's close handling once.
TEST_F(CloseHandling, DestroyingTheControllerRunsTheFormsCloseHandling)
{
    ASSERT_EQ(controller->Init(startArray()), 0);
    controller.reset();
    EXPECT_EQ(formCloses, 1);
}

namespace {

// A shell that frees its controller as soon as it hears that the form is destroyed.
struct FreeingCase {
    const char* name;
    std::function<void(TDLLMTCtrller&)> end;
};

// Each row ends the form in one way; every way must lead to ncDestroyed, after which the handler
// has deleted the controller.
const FreeingCase freeingCases[] = {
    {"UserClose",
     [](TDLLMTCtrller& controller) {
         // A form that frees itself on close, as the single-head form does.
         controller.Form()->OnClose = [hook = controller.Form()->OnClose](QObject* sender, TCloseAction& action) {
             hook(sender, action);
             action = caFree;
         };
         userCloses(controller);
         // A second processEvents runs any work posted while the first one handled the close.
         QCoreApplication::processEvents();
     }},
    {"FreeForm", [](TDLLMTCtrller& controller) { controller.FreeForm(false); }},
    {"FreeFormSilent", [](TDLLMTCtrller& controller) { controller.FreeForm(true); }},
    {"ShowModal",
     [](TDLLMTCtrller& controller) {
         TfrmRadical* form = controller.Form();
         // The zero-delay timer closes the form from inside ShowModal's event loop.
         QTimer::singleShot(0, form, [form] { form->close(); });
         kv::Variant value;
         controller.ShowModal(value);
     }},
};

class ShellFreesOnDestroyed : public ::testing::TestWithParam<FreeingCase> {};

} // namespace

TEST_P(ShellFreesOnDestroyed, ControllerTouchesNothingAfterwards)
{
    const ScopedBareFormClass bareForm;
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    // Owned through a raw pointer because the notify handler deletes it. After end returns, the
    // test reads only freed and never the controller.
    auto* controller = new TDLLMTCtrller;
    controller->WorkCenter = kv::Variant(kv::DispatchPtr(std::make_shared<FakeWorkCenter>(8000)));
    bool freed = false;
    // On ncDestroyed the handler deletes the sender, which is the controller itself.
    controller->OnNotify = [&freed](std::int32_t code, TDLLBaseController* sender) {
        if (code == ncDestroyed) {
            freed = true;
            delete sender;
        }
    };
    ASSERT_EQ(controller->Init(kv::Variant::arrayOf({"U01", "C01", "DB01", 0, kv::Variant::createArray(0, -1)})), 0);
    controller->SetVisible(true);
    GetParam().end(*controller);
    EXPECT_TRUE(freed);
}

INSTANTIATE_TEST_SUITE_P(Controller, ShellFreesOnDestroyed, ::testing::ValuesIn(freeingCases),
                         kvtest::RowName());

namespace {

// A form whose data module's login the test decides.
bool acceptLogin = false;

// ConnectServer fills the server data with a POWER_DATA line and reports the login as accepted or
// refused according to acceptLogin.
class LoginDataModule : public TdmRadical {
public:
    using TdmRadical::TdmRadical;
    bool ConnectServer() override
    {
        Brokers()->ServerData.setText(QStringLiteral("POWER_DATA=N,N,N,NYNNNNRNNNNY,NNNNNNN,NNNNNNN"));
        return acceptLogin;
    }
};

class FormWithLogin : public TfrmRadical {
public:
    explicit FormWithLogin(QWidget* owner) : TfrmRadical(owner) { SetDataModule(new LoginDataModule(this)); }
};

class StartFailures : public ControllerFixture {
protected:
    // Makes the controller create FormWithLogin, so the test controls whether the login succeeds.
    StartFailures() : savedClass_(std::exchange(frmRadicalClass, &CreateFormOf<FormWithLogin>)) {}
    ~StartFailures() override
    {
        controller.reset();
        frmRadicalClass = savedClass_;
    }

private:
    frmRadicalClassRef savedClass_;
};

} // namespace

// A refused login makes Init answer -1 and show a single box. Init on the same controller then
// answers 0 once the login is accepted.
TEST_F(StartFailures, RefusedLoginAnswersMinusOneUntilALaterInitLogsIn)
{
    acceptLogin = false;
    EXPECT_EQ(controller->Init(startArray()), -1);
    EXPECT_EQ(boxTexts(), QStringList({"The login was refused: the application server did not accept it."}));
    acceptLogin = true;
    EXPECT_EQ(controller->Init(startArray()), 0);
}

TEST_F(StartFailures, UndecodableProfileAnswersMinusOneWithoutRaising)
{
    kvtest::ProfileInstallation installation;
    const QString profile = installation.writeClientFile("KeelsonC.ini", "[Server Information]\nComputerName=\xff\xff\n");
    std::int32_t answer = 0;
    ASSERT_NO_THROW(answer = controller->Init(startArray()));
    EXPECT_EQ(answer, -1);
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts().at(0).startsWith("The client profile " + profile + " cannot be read: line 2"))
        << boxTexts().at(0).toStdString();
}
