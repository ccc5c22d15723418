// The dialog service: names, the scripted service, and forwarding to the host's
// "KvShell.Dialogs" object.
#include "platform/automation/ClassFactory.h"
#include "platform/automation/Dispatch.h"
#include "platform/ui/DispatchDialogService.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <memory>

using kv::DialogButton;
using kv::DialogType;
using kv::MessageRequest;

namespace {

// Each name maps back to its button even when lower-cased, and a name not in the table gives None.
TEST(DialogNamesTest, ButtonNamesRoundTripWithoutCase)
{
    const struct {
        DialogButton button;
        const char* name;
    } rows[] = {
        {DialogButton::OK, "OK"},         {DialogButton::Cancel, "Cancel"}, {DialogButton::Abort, "Abort"},
        {DialogButton::Retry, "Retry"},   {DialogButton::Ignore, "Ignore"}, {DialogButton::Yes, "Yes"},
        {DialogButton::No, "No"},         {DialogButton::All, "All"},       {DialogButton::NoToAll, "NoToAll"},
        {DialogButton::YesToAll, "YesToAll"}, {DialogButton::Help, "Help"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(kv::dialogButtonName(row.button), row.name);
        EXPECT_EQ(kv::dialogButtonFromName(QString::fromLatin1(row.name).toLower()), row.button) << row.name;
    }
    EXPECT_EQ(kv::dialogButtonFromName("Maybe"), DialogButton::None);
    // The enum has fixed numbers: OK is 1 and YesToAll is 10.
    EXPECT_EQ(int(DialogButton::OK), 1);
    EXPECT_EQ(int(DialogButton::YesToAll), 10);
}

TEST(DialogNamesTest, TypeNamesAreTheShellsWords)
{
    // These lower-case words are what DispatchDialogService sends as the first ShowMessage
    // argument.
    EXPECT_EQ(kv::dialogTypeName(DialogType::Error), "error");
    EXPECT_EQ(kv::dialogTypeName(DialogType::Warning), "warning");
    EXPECT_EQ(kv::dialogTypeName(DialogType::Information), "information");
    EXPECT_EQ(kv::dialogTypeName(DialogType::Confirmation), "confirmation");
    EXPECT_EQ(kv::dialogTypeName(DialogType::Custom), "custom");
}

TEST(MessageRequestTest, DefaultButtonMustBeOneOfTheButtons)
{
    MessageRequest request;
    request.buttons = {DialogButton::Yes, DialogButton::No, DialogButton::Cancel};
    // With no default set, the first offered button is used. A default that is not among the
    // buttons is ignored the same way.
    EXPECT_EQ(request.effectiveDefault(), DialogButton::Yes);
    request.defaultButton = DialogButton::Cancel;
    EXPECT_EQ(request.effectiveDefault(), DialogButton::Cancel);
    request.defaultButton = DialogButton::OK;   // not offered
    EXPECT_EQ(request.effectiveDefault(), DialogButton::Yes);
    // Captions line up with buttons by index, and an empty caption falls back to the button's
    // name.
    request.buttonCaptions = {"是(&Y)", "", "取消"};
    EXPECT_EQ(request.captionOf(DialogButton::Yes), "是(&Y)");
    EXPECT_EQ(request.captionOf(DialogButton::No), "No");
    EXPECT_EQ(request.captionOf(DialogButton::Cancel), "取消");
}

class ScriptedDialogServiceTest : public ::testing::Test {
protected:
    kv::ScriptedDialogService script;
    // scope installs script as the current service. It is declared after script, so it is
    // destroyed first and never refers to a destroyed service.
    kv::ScopedDialogService scope{script};
};

TEST_F(ScriptedDialogServiceTest, AnswersFromTheQueueAndRecordsWhatTheUserSaw)
{
    // A single queued answer serves only the first request.
    script.queueAnswer(DialogButton::No);
    MessageRequest request;
    request.type = DialogType::Warning;
    request.caption = "供应商查询";
    request.text = "是否继续?";
    request.buttons = {DialogButton::Yes, DialogButton::No};
    request.defaultButton = DialogButton::No;
    EXPECT_EQ(kv::DialogService::current().showMessage(request), DialogButton::No);
    // With the queue empty the default button answers, as Enter would.
    EXPECT_EQ(kv::DialogService::current().showMessage(request), DialogButton::No);
    // showText goes through the current service and offers only OK. It is recorded as the third
    // message.
    kv::DialogService::showText(DialogType::Error, "Error!!", "boom");

    ASSERT_EQ(script.messages().size(), 3);
    const MessageRequest& first = script.messages().at(0);
    EXPECT_EQ(first.type, DialogType::Warning);
    EXPECT_EQ(first.caption, "供应商查询");
    EXPECT_EQ(first.text, "是否继续?");
    EXPECT_EQ(first.buttons, (QList<DialogButton>{DialogButton::Yes, DialogButton::No}));
    EXPECT_EQ(first.defaultButton, DialogButton::No);
    const MessageRequest& last = script.messages().at(2);
    EXPECT_EQ(last.type, DialogType::Error);
    EXPECT_EQ(last.buttons, QList<DialogButton>{DialogButton::OK});
}

TEST_F(ScriptedDialogServiceTest, ModalFormsAreAnsweredWithoutBeingShown)
{
    QDialog dialog;
    dialog.setObjectName("frmSearch");
    dialog.setWindowTitle("查找");
    // Only the first execModal takes the queued result. The second finds the queue empty and gets
    // Rejected.
    script.queueModalResult(QDialog::Accepted);
    EXPECT_EQ(kv::DialogService::current().execModal(dialog), QDialog::Accepted);
    EXPECT_EQ(kv::DialogService::current().execModal(dialog), QDialog::Rejected);
    // The scripted service answers without ever showing the dialog.
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(script.modals().size(), 2);
    EXPECT_EQ(script.modals().at(0).objectName, "frmSearch");
    EXPECT_EQ(script.modals().at(0).caption, "查找");
}

TEST(ScopedDialogServiceTest, RestoresTheServiceBefore)
{
    kv::ScriptedDialogService outer;
    kv::ScriptedDialogService inner;
    {
        // Scopes nest. Each restores the service that was installed before it, and after the
        // outermost one nothing is installed.
        kv::ScopedDialogService outerScope(outer);
        {
            kv::ScopedDialogService innerScope(inner);
            EXPECT_EQ(&kv::DialogService::current(), &inner);
        }
        EXPECT_EQ(&kv::DialogService::current(), &outer);
    }
    EXPECT_EQ(kv::DialogService::installed(), nullptr);
}

// The host's dialog object as a shell registers it: records each call and
// answers from a list.
class HostDialogs : public kv::DispatchObject {
public:
    HostDialogs() : DispatchObject("KvShell.Dialogs")
    {
        addMethod("ShowMessage", [this](std::vector<kv::Variant>& arguments) {
            // Arguments are copied into calls so the test can check exactly what the service sent.
            calls.push_back(arguments);
            return messageAnswer;
        });
        addMethod("ExecModal", [this](std::vector<kv::Variant>& arguments) {
            calls.push_back(arguments);
            return modalAnswer;
        });
    }
    std::vector<std::vector<kv::Variant>> calls;
    kv::Variant messageAnswer;
    kv::Variant modalAnswer;
};

class DispatchDialogServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory hands back this fixture's host, so calls made through the service land where
        // the test reads them.
        kv::ClassFactory::instance().registerClass(kv::DispatchDialogService::progId(), [this] { return host; });
    }
    // Unregistering after each test keeps later tests from finding a host.
    void TearDown() override { kv::ClassFactory::instance().unregisterClass(kv::DispatchDialogService::progId()); }

    std::shared_ptr<HostDialogs> host = std::make_shared<HostDialogs>();
};

TEST_F(DispatchDialogServiceTest, MessageBoxesGoToTheHostWhenItRegisteredItsDialogs)
{
    // With nothing installed and the host registered, current() falls to a DispatchDialogService.
    ASSERT_NE(dynamic_cast<kv::DispatchDialogService*>(&kv::DialogService::current()), nullptr);
    host->messageAnswer = "cancel";
    MessageRequest request;
    request.type = DialogType::Confirmation;
    request.caption = "Caption";
    request.text = "Text";
    request.buttons = {DialogButton::OK, DialogButton::Cancel};
    request.defaultButton = DialogButton::Cancel;
    // The host's lower-case 'cancel' is matched to Cancel ignoring case.
    EXPECT_EQ(kv::DialogService::current().showMessage(request), DialogButton::Cancel);

    ASSERT_EQ(host->calls.size(), 1u);
    const auto& arguments = host->calls.at(0);
    // Five arguments are sent: the type word, caption, text, an array of button names and the
    // default button's name.
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(arguments[0].toString(), "confirmation");
    EXPECT_EQ(arguments[1].toString(), "Caption");
    EXPECT_EQ(arguments[2].toString(), "Text");
    EXPECT_EQ(arguments[3], kv::Variant::arrayOf({"OK", "Cancel"}));
    EXPECT_EQ(arguments[4].toString(), "Cancel");
}

TEST_F(DispatchDialogServiceTest, AnInstalledServiceStillWins)
{
    kv::ScriptedDialogService script;
    kv::ScopedDialogService scope(script);
    kv::DialogService::showText(DialogType::Information, "c", "t");
    // An installed service takes precedence, so the registered host gets no call.
    EXPECT_TRUE(host->calls.empty());
    EXPECT_EQ(script.messages().size(), 1);
}

TEST_F(DispatchDialogServiceTest, AnUnknownAnswerFailsLoudly)
{
    host->messageAnswer = "Maybe";
    // The service is built directly here, so the test does not go through current().
    kv::DispatchDialogService service;
    try {
        // An answer that names no button throws AutomationError rather than mapping to None.
        service.showMessage(MessageRequest{});
        FAIL() << "no error";
    } catch (const kv::AutomationError& error) {
        EXPECT_EQ(error.message(), "KvShell.Dialogs answered an unknown button: Maybe");
    }
}

TEST_F(DispatchDialogServiceTest, ModalFormsAskTheHostForTheirResult)
{
    host->modalAnswer = 1;
    QDialog dialog;
    dialog.setObjectName("TQBEForm");
    dialog.setWindowTitle("设置查询条件");
    kv::DispatchDialogService service;
    // The host's integer answer becomes the modal result. ExecModal is given the dialog's object
    // name and then its window title.
    EXPECT_EQ(service.execModal(dialog), 1);
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0][0].toString(), "TQBEForm");
    EXPECT_EQ(host->calls[0][1].toString(), "设置查询条件");
}

} // namespace
