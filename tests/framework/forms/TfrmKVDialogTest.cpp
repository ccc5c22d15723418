// The dialog base: what it takes from its owner, its lookup keys and messages,
// Enter, and its modal showing through the dialog service.
#include "DialogFixture.h"
#include "controls/TF2Button.h"
#include "framework/forms/ModalFormHost.h"
#include "framework/forms/TfrmKVDialog.h"
#include "platform/ui/LookupRequestEvent.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog that records its lookup keys after the default behaviour.
class RecordingDialog : public TfrmKVDialog {
public:
    using TfrmKVDialog::TfrmKVDialog;
    // Each recorded call keeps the key that selected the operation and the control it was given.
    struct Call {
        int key;
        QWidget* control;
    };
    std::vector<Call> calls;

    void OnF2Key(int key, QWidget* control) override
    {
        // The default operation runs before the call is recorded, so its effects, such as moving
        // the focus, can be checked after the recording.
        TfrmKVDialog::OnF2Key(key, control);
        calls.push_back({key, control});
    }
    void OnF3Key(int key, QWidget* control) override
    {
        TfrmKVDialog::OnF3Key(key, control);
        calls.push_back({key, control});
    }
    void OnF4Key(int key, QWidget* control) override
    {
        TfrmKVDialog::OnF4Key(key, control);
        calls.push_back({key, control});
    }
};

// The four controls are added in focus order first, second, memo, grid. FormCreate runs only after
// they exist.
struct DialogOnScreen : ::testing::Test {
    DialogOnScreen()
    {
        dialog = new RecordingDialog(screen.form);
        auto* layout = new QVBoxLayout(dialog);
        first = new QLineEdit(dialog);
        second = new QLineEdit(dialog);
        memo = new QPlainTextEdit(dialog);
        grid = new QTableWidget(2, 2, dialog);
        for (QWidget* control : std::initializer_list<QWidget*>{first, second, memo, grid})
            layout->addWidget(control);
        dialog->FormCreate();
    }
    // A QPointer becomes null if the dialog has already been destroyed, so Free is called only on
    // a dialog that still exists.
    ~DialogOnScreen() override
    {
        if (dialog)
            dialog->Free();
    }
    // The wait's result is ignored. Key and focus checks need the dialog active, and a failure
    // shows up in those checks instead.
    void showActive()
    {
        dialog->show();
        QApplication::setActiveWindow(dialog);
        (void)QTest::qWaitForWindowActive(dialog);
    }

    ActingDialogService dialogs;
    kv::ScopedDialogService scope{dialogs};
    ModuleScreen screen;
    // The dialog is created as a child of the screen's form; ExecuteAnswersThroughTheDialogService
    // checks that it is still parented there after Execute.
    QPointer<RecordingDialog> dialog;
    QLineEdit* first;
    QLineEdit* second;
    QPlainTextEdit* memo;
    QTableWidget* grid;
};

TEST_F(DialogOnScreen, TakesBrokerSettingsAndCaptionFromItsOwner)
{
    EXPECT_EQ(dialog->Brokers(), screen.form->Brokers());
    EXPECT_EQ(dialog->SYS001(), screen.form->Sys001());
    EXPECT_EQ(dialog->SYS002(), screen.form->Sys002());
    EXPECT_EQ(dialog->Caption(), QStringLiteral("委外供应商查询"));
    EXPECT_EQ(dialog->size(), QSize(394, 322));
}

// Each function key pressed in the focused control `second` must run exactly one operation, with
// that key and that control.
TEST_F(DialogOnScreen, FunctionKeysRunTheirOperationsWithTheActiveControl)
{
    const struct {
        const char* name;
        Qt::Key key;
    } rows[] = {{"F2", Qt::Key_F2}, {"F3", Qt::Key_F3}, {"F4", Qt::Key_F4}};
    showActive();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dialog->calls.clear();
        second->setFocus();
        QTest::keyClick(second, row.key);
        ASSERT_EQ(dialog->calls.size(), 1u);
        EXPECT_EQ(dialog->calls[0].key, int(row.key));
        EXPECT_EQ(dialog->calls[0].control, second);
    }
}

// Messages "user + 10" to "user + 12" map to F2 to F4. "user + 13" is not one of the dialog's
// messages: sendLookupRequest returns false and nothing runs. The control named in the message
// (second), not the focused one (first), is passed on and then gets the focus.
TEST_F(DialogOnScreen, LookupMessagesRunTheOperationsWithTheirControl)
{
    const struct {
        const char* name;
        int message;
        int key;   // 0: not a dialog's message
    } rows[] = {
        {"user + 10", 0x40A, Qt::Key_F2},
        {"user + 11", 0x40B, Qt::Key_F3},
        {"user + 12", 0x40C, Qt::Key_F4},
        {"user + 13", 0x40D, 0},
    };
    showActive();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dialog->calls.clear();
        first->setFocus();
        EXPECT_EQ(kv::sendLookupRequest(dialog, row.message, second), row.key != 0);
        ASSERT_EQ(dialog->calls.size(), row.key ? 1u : 0u);
        if (row.key) {
            EXPECT_EQ(dialog->calls[0].key, row.key);
            EXPECT_EQ(dialog->calls[0].control, second);
            // The default operation gives the focus to the control.
            EXPECT_EQ(QApplication::focusWidget(), second);
        }
    }
}

TEST_F(DialogOnScreen, DefaultOperationLeavesControlsThatCannotTakeTheFocus)
{
    showActive();
    first->setFocus();
    // A disabled control cannot take the focus, so the default operation leaves it on `first`.
    second->setEnabled(false);
    kv::sendLookupRequest(dialog, 0x40A, second);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// Enter moves an edit's focus to the next control. A memo keeps the focus and takes a newline
// instead, as the final text check shows, and the grid keeps the focus too.
TEST_F(DialogOnScreen, EnterMovesOnOutsideMemosAndGrids)
{
    const struct {
        const char* name;
        QWidget* control;
        QWidget* focusAfter;
    } rows[] = {
        {"edit", first, second},
        {"memo", memo, memo},
        {"grid", grid, grid},
    };
    showActive();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.control->setFocus();
        QTest::keyClick(row.control, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), row.focusAfter);
    }
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
}

TEST_F(DialogOnScreen, LookupButtonInsideTheModalDialogAsksTheDialog)
{
    // The button is tied to `second`. Clicking it while `first` has the focus must still ask the
    // dialog for F2 with `second`.
    auto* button = new TF2Button(dialog);
    button->SetF2Control(second);
    dialogs.act = [&](QDialog& host) {
        QApplication::setActiveWindow(&host);
        first->setFocus();
        button->click();
        // Finishing the modal host with 1 ends the modal run, and Execute returns that value.
        kv::ModalFormHost::Finish(*dialog, 1);
    };
    EXPECT_EQ(dialog->Execute(), 1);
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].key, int(Qt::Key_F2));
    EXPECT_EQ(dialog->calls[0].control, second);
}

TEST_F(DialogOnScreen, ExecuteAnswersThroughTheDialogService)
{
    dialog->setObjectName(QStringLiteral("frmOptions"));
    // No callback is set, so the service answers with the queued result 2 and records the dialog's
    // object name and caption.
    dialogs.queueModalResult(2);
    EXPECT_EQ(dialog->Execute(), 2);
    ASSERT_EQ(dialogs.modals().size(), 1);
    EXPECT_EQ(dialogs.modals().first().objectName, QStringLiteral("frmOptions"));
    EXPECT_EQ(dialogs.modals().first().caption, QStringLiteral("委外供应商查询"));
    // The dialog is its own window again afterwards, owned by the screen.
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(dialog->parentWidget(), screen.form);
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
