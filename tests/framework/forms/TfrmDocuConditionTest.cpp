// The condition-name dialog: blank names refused, existing names replaced only
// when the user agrees, the answer as the saved-conditions code expects it.
#include "DialogFixture.h"
#include "environment/TCodeConverter.h"
#include "framework/forms/TfrmDocuCondition.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The converter pads the texts of its boxes with six blanks under a Chinese code page.
QString boxText(const char* text)
{
    // Either code page equal to "936" switches the padding on, so the expected box texts match the
    // converter setup of the machine that runs the test; without this the comparisons of box texts
    // in the first test would fail there.
    const TCodeConverter converter;
    const bool chinese = converter.UICodePage() == QLatin1String("936")
        || converter.SystemCodePage() == QLatin1String("936");
    return QString::fromUtf8(text) + (chinese ? QStringLiteral("      ") : QString());
}

// Built once for the whole program and compared with the text of each recorded message box.
const QString blankText = boxText("方案名不可空白!");
const QString replaceText = boxText("此方案名已存在！是否将原来的方案替换为此方案?");

// Each test gets a screen whose validator knows the saved names 常用 and 月底对账, and an owner form
// whose caption the dialog and its message boxes are expected to carry.
struct NameDialog : ::testing::Test {
    NameDialog()
    {
        // Wrapping the validator as a dispatch object lets the screen's saved-condition lookup
        // reach it, and each lookup's arguments land in validator->calls.
        screen.useValidator(kv::Variant(kv::DispatchPtr(validator)));
        queryForm = new TKVForm(screen.form);
        queryForm->FormCreate();
        // This caption comes back in the modal request and in the refusal box, as
        // ShowsItselfUnderTheOwnersCaption and RefusalsKeepTheDialogOpenWithTheFocusInTheName
        // check.
        queryForm->SetCaption(QStringLiteral("设置查询条件"));
    }

    // The user types each name in turn and presses OK after each, then Cancel
    // when the dialog is still open.
    kv::Variant ask(const QStringList& typedNames)
    {
        // The dialog service runs this callback while it shows the modal dialog. That happens
        // inside the AskConditionName call below, so the references to typedNames and
        // focusAfterEachOk stay valid for the whole callback.
        dialogs.act = [&](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edConName"));
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOk"));
            auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"));
            // An ASSERT inside a lambda returns only from the lambda, which is why the lambda
            // returns void.
            ASSERT_TRUE(edit && ok && cancel);
            // The dialog is made the active window so that QApplication::focusWidget reports the
            // focus inside it.
            QApplication::setActiveWindow(&dialog);
            for (const QString& name : typedNames) {
                // An accepted name closes the dialog, so any names left in the list are never
                // typed.
                if (!dialog.isVisible())
                    return;
                edit->setText(name);
                ok->click();
                QWidget* focused = QApplication::focusWidget();
                // An empty string stands for "closed or nothing focused". For example, a refusal
                // that puts the focus back in the edit records "edConName".
                focusAfterEachOk.push_back(dialog.isVisible() && focused ? focused->objectName() : QString());
            }
            // The dialog is still open after the names run out or after a declined replacement,
            // and Cancel then produces the cancelled answer.
            if (dialog.isVisible())
                cancel->click();
        };
        return TfrmDocuCondition::AskConditionName(queryForm);
    }

    // The validator holds the saved names the dialog checks against and counts every lookup.
    std::shared_ptr<SavedNamesValidator> validator =
        std::make_shared<SavedNamesValidator>(QStringList{QStringLiteral("常用"), QStringLiteral("月底对账")});
    ActingDialogService dialogs;
    // The scope is declared after the service it refers to, so it is destroyed first and never
    // outlives it.
    kv::ScopedDialogService scope{dialogs};
    ModuleScreen screen;
    TKVForm* queryForm;
    std::vector<QString> focusAfterEachOk;   // the focused control's name while still open
};

// A cancelled answer holds one element, an empty name, and no replace flag.
kv::Variant cancelled()
{
    return kv::Variant::arrayOf({QString()});
}

// A confirmed answer holds the name exactly as typed and whether the user agreed to replace an
// existing condition of that name.
kv::Variant confirmed(const QString& name, bool replace)
{
    return kv::Variant::arrayOf({name, replace});
}

TEST_F(NameDialog, AnswersByTheNameAndTheUsersChoice)
{
    // Twenty characters is exactly the edit's maximum length, so the whole name is accepted.
    const QString twenty = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    // Each row's answers are the user's replies to message boxes, used in order. In "declined,
    // then a new name", Cancel declines replacing 常用, the dialog stays open, 常用二 is new, so the
    // result is confirmed("常用二", false) after only one box. The "blanks only" row mixes ordinary
    // spaces with an ideographic space. Both still count as blank.
    const struct {
        const char* name;
        QStringList typed;
        QList<kv::DialogButton> answers;
        kv::Variant expected;
        QStringList boxes;
    } rows[] = {
        {"new name", {"季度供应商"}, {}, confirmed("季度供应商", false), {}},
        {"existing name, replaced", {"常用"}, {kv::DialogButton::OK}, confirmed("常用", true), {replaceText}},
        {"existing name, declined", {"常用"}, {kv::DialogButton::Cancel}, cancelled(), {replaceText}},
        {"declined, then a new name", {"常用", "常用二"}, {kv::DialogButton::Cancel}, confirmed("常用二", false),
         {replaceText}},
        {"empty name", {""}, {}, cancelled(), {blankText}},
        {"blanks only", {"   　"}, {}, cancelled(), {blankText}},
        {"blank, then a name", {" ", "新方案"}, {}, confirmed("新方案", false), {blankText}},
        {"name as typed, blanks kept", {" 新方案 "}, {}, confirmed(" 新方案 ", false), {}},
        {"twenty characters", {twenty}, {}, confirmed(twenty, false), {}},
        {"cancelled at once", {}, {}, cancelled(), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing drops the queued answers and recorded messages of the previous row, so each
        // row's box list holds only its own messages.
        dialogs.clear();
        for (kv::DialogButton answer : row.answers)
            dialogs.queueAnswer(answer);
        EXPECT_EQ(ask(row.typed), row.expected);
        QStringList shown;
        for (const kv::MessageRequest& box : dialogs.messages())
            shown << box.text;
        EXPECT_EQ(shown, row.boxes);
    }
}

TEST_F(NameDialog, RefusalsKeepTheDialogOpenWithTheFocusInTheName)
{
    // The blank name is refused with an OK-only box. The existing name 月底对账 then raises the
    // replacement question, which Cancel declines. The dialog stays open, so ask presses Cancel
    // and the answer is cancelled.
    dialogs.queueAnswer(kv::DialogButton::OK);       // the refusal
    dialogs.queueAnswer(kv::DialogButton::Cancel);   // the replacement question
    EXPECT_EQ(ask({"  ", "月底对账"}), cancelled());
    // Both presses of OK left the dialog open, so two focus entries are recorded and both must
    // name the edit.
    ASSERT_EQ(focusAfterEachOk.size(), 2u);
    for (const QString& focused : focusAfterEachOk)
        EXPECT_EQ(focused, QStringLiteral("edConName"));
    ASSERT_EQ(dialogs.messages().size(), 2);
    const kv::MessageRequest& refusal = dialogs.messages().at(0);
    EXPECT_EQ(refusal.type, kv::DialogType::Error);
    EXPECT_EQ(refusal.buttons, QList<kv::DialogButton>{kv::DialogButton::OK});
    EXPECT_EQ(refusal.caption, QStringLiteral("设置查询条件"));
    const kv::MessageRequest& question = dialogs.messages().at(1);
    EXPECT_EQ(question.type, kv::DialogType::Confirmation);
    EXPECT_EQ(question.buttons, (QList<kv::DialogButton>{kv::DialogButton::OK, kv::DialogButton::Cancel}));
}

TEST_F(NameDialog, LooksTheNameUpAmongTheUsersConditionsOfThisProgram)
{
    // A new name is looked up exactly once before it is accepted.
    ask({"季度供应商"});
    ASSERT_EQ(validator->calls.size(), 1u);
    const std::vector<kv::Variant>& call = validator->calls.front();
    EXPECT_EQ(call.at(0), kv::Variant("DOCUS"));
    EXPECT_EQ(call.at(1), kv::Variant("01"));
    EXPECT_EQ(call.at(2), kv::Variant("DEMO"));
    // The fourth argument is an array whose first element is the name as typed.
    EXPECT_EQ(call.at(3), kv::Variant::arrayOf({"季度供应商", "DS", "VENQ31"}));
}

TEST_F(NameDialog, BlankNameIsNeverLookedUp)
{
    // Blanks are refused before the validator is asked, so no lookup is recorded.
    ask({"   "});
    EXPECT_TRUE(validator->calls.empty());
}

TEST_F(NameDialog, ShowsItselfUnderTheOwnersCaption)
{
    // With no names typed, the dialog is shown once and cancelled, which is enough to inspect the
    // modal request.
    ask({});
    ASSERT_EQ(dialogs.modals().size(), 1);
    EXPECT_EQ(dialogs.modals().first().objectName, QStringLiteral("frmDocuCondition"));
    EXPECT_EQ(dialogs.modals().first().caption, QStringLiteral("设置查询条件"));
}

TEST_F(NameDialog, ScriptedOkWithoutANameIsNoConfirmation)
{
    // Without a callback, the service just returns the queued modal result. OK is reported
    // although no name was entered, and the answer must still be the cancelled one.
    dialogs.act = nullptr;
    dialogs.queueModalResult(int(kv::DialogButton::OK));
    EXPECT_EQ(TfrmDocuCondition::AskConditionName(queryForm), cancelled());
}

TEST_F(NameDialog, NameEditTakesNoTwentyFirstCharacter)
{
    TfrmDocuCondition dialog(queryForm);
    dialog.FormCreate();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.edConName->setFocus();
    // Key clicks go straight to the edit. The 21st character is refused, leaving twenty copies of
    // the same character that was typed.
    for (int count = 0; count < 21; ++count)
        QTest::sendKeyEvent(QTest::KeyAction::Click, dialog.edConName, Qt::Key_unknown, QStringLiteral("名"),
                            Qt::NoModifier);
    EXPECT_EQ(dialog.edConName->text(), QString(20, QChar(0x540D)));
    EXPECT_EQ(dialog.edConName->maxLength(), 20);
}

TEST_F(NameDialog, ComponentsCarryTheirCaptionsAndHints)
{
    // The dialog is only created, never shown. Replace stays false until the user agrees to a
    // replacement, and the title bar offers no close button.
    TfrmDocuCondition dialog(queryForm);
    dialog.FormCreate();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("设置查询条件"));
    EXPECT_EQ(dialog.lblCondition->text(), QStringLiteral("方案名"));
    EXPECT_EQ(dialog.lblCondition->buddy(), dialog.edConName);
    EXPECT_EQ(dialog.btnOk->text(), QStringLiteral("确定"));
    EXPECT_EQ(dialog.btnOk->toolTip(), QStringLiteral("确定"));
    EXPECT_EQ(dialog.btnCancel->text(), QStringLiteral("取消"));
    EXPECT_EQ(dialog.btnCancel->toolTip(), QStringLiteral("取消"));
    EXPECT_FALSE(dialog.btnOk->icon().isNull());
    EXPECT_EQ(dialog.Brokers(), screen.form->Brokers());
    EXPECT_FALSE(dialog.Replace());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(NameDialog, EnterMovesOnAndPressesButtonsEscapeCancels)
{
    // Return in the edit moves the focus to btnOk instead of accepting. A second Return presses
    // that button and confirms.
    dialogs.act = [](QDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edConName"));
        edit->setFocus();
        edit->setText(QStringLiteral("新方案"));
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("btnOk"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    EXPECT_EQ(TfrmDocuCondition::AskConditionName(queryForm), confirmed("新方案", false));

    // Escape cancels even though a name has already been typed.
    dialogs.act = [](QDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edConName"));
        edit->setFocus();
        edit->setText(QStringLiteral("新方案"));
        QTest::keyClick(edit, Qt::Key_Escape);
    };
    EXPECT_EQ(TfrmDocuCondition::AskConditionName(queryForm), cancelled());
}

} // namespace
