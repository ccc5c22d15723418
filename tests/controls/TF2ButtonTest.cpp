// Lookup buttons serve one edit each, keep beside it and ask the form for a lookup.
#include "platform/ui/ScriptedDialogService.h"
#include "support/LookupFormStub.h"
#include "controls/TF2Button.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a fresh form holding one edit at (10, 20), 100 by 24, and one button not yet tied
// to any edit. The scripted dialog service is installed for the fixture's lifetime, so any message
// box a button raises is recorded in dialogs instead of being shown.
struct ButtonOnForm : ::testing::Test {
    ButtonOnForm()
    {
        edit = new QLineEdit(&form);
        edit->setGeometry(10, 20, 100, 24);
        button = new TF2Button(&form);
    }
    kv::ScriptedDialogService dialogs;
    // Declared after dialogs and before form, so members are destroyed form first, then scope,
    // then dialogs; the scripted service stays installed while the buttons are torn down.
    kv::ScopedDialogService scope{dialogs};
    LookupFormStub form;
    QLineEdit* edit;
    TF2Button* button;
};

TEST_F(ButtonOnForm, StartsFlatWithTheLookupPicture)
{
    EXPECT_TRUE(button->Flat());
    EXPECT_EQ(button->GlyphIndex(), 8);
    EXPECT_TRUE(button->AutoAlign());
    EXPECT_EQ(button->Gap(), 2);
    EXPECT_EQ(button->F2Control(), nullptr);
}

TEST_F(ButtonOnForm, StandsSquareAtTheEditsRightAndFollowsIt)
{
    // Qt tells a widget of its moves once it is shown.
    form.show();
    button->SetF2Control(edit);
    // The button stands the gap (2) to the right of the edit, level with its top, with a side
    // equal to the edit's height: 10 + 100 + 2 = 112, side 24.
    EXPECT_EQ(button->geometry(), QRect(112, 20, 24, 24));

    edit->move(30, 50);
    // Moving the edit to (30, 50) moves the button: 30 + 100 + 2 = 132.
    EXPECT_EQ(button->geometry(), QRect(132, 50, 24, 24));
    edit->resize(80, 30);
    // The new size of 80 by 30 gives 30 + 80 + 2 = 112, and the side grows to 30.
    EXPECT_EQ(button->geometry(), QRect(112, 50, 30, 30));
    button->SetGap(6);
    // A new gap re-places the button at once: 30 + 80 + 6 = 116.
    EXPECT_EQ(button->geometry(), QRect(116, 50, 30, 30));

    button->SetAutoAlign(false);
    edit->move(0, 0);
    EXPECT_EQ(button->geometry(), QRect(116, 50, 30, 30));
    button->SetAutoAlign(true);
    // Turning auto-align back on re-places the button against the edit's current place: 0 + 80 + 6
    // = 86, top 0.
    EXPECT_EQ(button->geometry(), QRect(86, 0, 30, 30));
}

TEST_F(ButtonOnForm, SecondButtonOnTheSameEditIsRefused)
{
    auto* other = new QLineEdit(&form);
    auto* second = new TF2Button(&form);
    form.show();
    second->SetF2Control(other);
    button->SetF2Control(edit);
    const QRect secondPlace = second->geometry();

    // The edit is already served by button on the same parent, so this call is refused and the
    // button keeps its old edit and place.
    second->SetF2Control(edit);

    ASSERT_EQ(dialogs.messages().size(), 1);
    const kv::MessageRequest& box = dialogs.messages().first();
    EXPECT_EQ(box.type, kv::DialogType::Error);
    EXPECT_EQ(box.text, QStringLiteral("不能同时有两个 F2Button 指到同一个 Edit."));
    EXPECT_EQ(box.buttons, QList<kv::DialogButton>{kv::DialogButton::OK});
    EXPECT_EQ(second->F2Control(), other);
    EXPECT_EQ(second->geometry(), secondPlace);
    EXPECT_EQ(button->F2Control(), edit);
    // The refused button still follows its own edit, not the contested one.
    edit->move(200, 100);
    EXPECT_EQ(second->geometry(), secondPlace);
}

// Uniqueness is checked only among buttons of one parent: a button on another parent binds the
// same edit with no message.
TEST_F(ButtonOnForm, ButtonsOfDifferentParentsMayServeOneEdit)
{
    QWidget otherParent;
    form.show();
    auto* foreign = new TF2Button(&otherParent);
    button->SetF2Control(edit);
    foreign->SetF2Control(edit);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(foreign->F2Control(), edit);
}

TEST_F(ButtonOnForm, LetsGoOfAPreviousOrDestroyedEdit)
{
    form.show();
    auto* other = new QLineEdit(&form);
    other->setGeometry(10, 100, 50, 20);
    button->SetF2Control(edit);
    button->SetF2Control(other);
    // The button now follows the second edit: 10 + 50 + 2 = 62, side 20; the first edit's moves no
    // longer reach it.
    EXPECT_EQ(button->geometry(), QRect(62, 100, 20, 20));
    edit->move(300, 300);
    EXPECT_EQ(button->geometry(), QRect(62, 100, 20, 20));

    delete other;
    // Destroying the bound edit clears the button's edit to null.
    EXPECT_EQ(button->F2Control(), nullptr);
    // The freed edit can now be served by another button.
    auto* second = new TF2Button(&form);
    second->SetF2Control(edit);
    button->SetF2Control(edit);
    // The freed edit goes to second without complaint; only button's later attempt is refused,
    // which raises the single message.
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(ButtonOnForm, ClickAsksTheFormForALookupOfItsEdit)
{
    const struct {
        const char* name;
        bool enabled;
        Qt::FocusPolicy focusPolicy;
        bool requested;
    } rows[] = {
        {"enabled edit", true, Qt::StrongFocus, true},
        {"disabled edit", false, Qt::StrongFocus, false},
        {"edit that takes no focus", true, Qt::NoFocus, false},
    };
    // A request is expected only when the edit is enabled and can take the focus; the test expects
    // message number 0x40A naming the edit, and the edit ending up with the focus.
    button->SetF2Control(edit);
    auto* elsewhere = new QLineEdit(&form);
    elsewhere->move(0, 150);
    // The form must be active so that setFocus takes effect under the offscreen platform.
    form.showActive();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        form.requests.clear();
        // Putting the focus elsewhere before each click lets the focus check prove that the click
        // itself moved it to the edit.
        elsewhere->setFocus();
        edit->setEnabled(row.enabled);
        edit->setFocusPolicy(row.focusPolicy);
        button->click();
        ASSERT_EQ(form.requests.size(), row.requested ? 1u : 0u);
        if (row.requested) {
            EXPECT_EQ(form.requests[0].messageNumber, 0x40A);
            EXPECT_EQ(form.requests[0].control, edit);
            EXPECT_EQ(QApplication::focusWidget(), edit);
        }
    }
}

TEST_F(ButtonOnForm, ClickWithoutAnEditDoesNothing)
{
    form.showActive();
    button->click();
    // With no edit bound the click sends no lookup request.
    EXPECT_TRUE(form.requests.empty());
}

} // namespace
