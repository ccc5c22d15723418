// Labelled edits and combo boxes keep their caption label, and the button edit its
// lookup button, beside them.
#include "support/LookupFormStub.h"
#include "controls/TGSpeedButton.h"
#include "controls/TKvBtnDBEdit.h"
#include "controls/TKvComboBox.h"
#include "controls/TKvDBEdit.h"

#include <gtest/gtest.h>

namespace {

// The edit spans x 120 to 219 and y 60 to 83. Its right edge is at 220 and its bottom at 84.
const QRect editPlace(120, 60, 100, 24);

// The label is held at 70 x 16, so every place below is a fixed point: above
// and below start at the edit's left edge, left and right are centred on its
// height ((24 - 16) / 2 = 4 down), each `spacing` pixels away from the edit.
template <class Control>
void checkLabelPlaces()
{
    // The places are traced from the edit's rectangle. Left: 120 - 4 - 70 = 46. Right: 220 + 4 =
    // 224. Above: 60 - 4 - 16 = 40. Below: 84 + 4 = 88. Touching: 120 - 70 = 50. Far: 60 - 12 - 16
    // = 32.
    const struct {
        const char* name;
        TLabelPosition position;
        int spacing;
        QRect place;
    } rows[] = {
        {"left", lpLeft, 4, QRect(46, 64, 70, 16)},
        {"above", lpAbove, 4, QRect(120, 40, 70, 16)},
        {"below", lpBelow, 4, QRect(120, 88, 70, 16)},
        {"right", lpRight, 4, QRect(224, 64, 70, 16)},
        {"left, touching", lpLeft, 0, QRect(50, 64, 70, 16)},
        {"above, far", lpAbove, 12, QRect(120, 32, 70, 16)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh parent and control, so no earlier position or spacing carries
        // over.
        QWidget parent;
        auto* control = new Control(&parent);
        QLabel* label = control->EditLabel();
        ASSERT_NE(label, nullptr);
        // The fixed size keeps the caption text from changing the label's width, so the expected
        // rectangles hold.
        label->setFixedSize(70, 16);
        control->setGeometry(editPlace);
        control->SetCaption(QStringLiteral("供应商编号"));
        control->SetLabelPosition(row.position);
        control->SetLabelSpacing(row.spacing);
        EXPECT_EQ(label->geometry(), row.place);
    }
}

TEST(LabelledEditTest, LabelStandsWhereItsPositionSays)
{
    checkLabelPlaces<TKvDBEdit>();
    checkLabelPlaces<TKvComboBox>();
    checkLabelPlaces<TKvBtnDBEdit>();
}

TEST(LabelledEditTest, StartsWithALabelLeftOfTheEdit)
{
    QWidget parent;
    auto* edit = new TKvDBEdit(&parent);
    QLabel* label = edit->EditLabel();
    EXPECT_EQ(label->objectName(), QStringLiteral("EditLabel"));
    // The label is a sibling in the edit's parent, not a child of the edit, and its buddy is the
    // edit.
    EXPECT_EQ(label->parentWidget(), &parent);
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(edit->LabelPositionValue(), lpLeft);
    EXPECT_EQ(edit->LabelSpacing(), 4);
    EXPECT_TRUE(edit->Caption().isEmpty());
}

TEST(LabelledEditTest, BadPositionOrSpacingIsNotTaken)
{
    QWidget parent;
    auto* edit = new TKvDBEdit(&parent);
    edit->SetLabelPosition(lpAbove);
    // 7 is not a label position, so the earlier lpAbove stays. A negative spacing is clamped to 0.
    edit->SetLabelPosition(7);
    EXPECT_EQ(edit->LabelPositionValue(), lpAbove);
    edit->SetLabelSpacing(-3);
    EXPECT_EQ(edit->LabelSpacing(), 0);
}

TEST(LabelledEditTest, CaptionChangeAndMovePlaceTheLabelAgain)
{
    QWidget parent;
    auto* edit = new TKvDBEdit(&parent);
    parent.show();   // Qt tells a widget of its moves once it is shown
    edit->setGeometry(editPlace);
    edit->SetCaption(QStringLiteral("名"));
    const int shortLeft = edit->EditLabel()->x();
    // The longer caption widens the label, which grows to the left. Its right edge stays 4 pixels
    // (the default spacing) from the edit's left edge at 120.
    edit->SetCaption(QStringLiteral("付款条件名称"));
    EXPECT_LT(edit->EditLabel()->x(), shortLeft);
    EXPECT_EQ(edit->EditLabel()->geometry().right() + 1 + 4, editPlace.left());

    // Moving the edit by (40, 30) moves the label with it, keeping the same gap.
    edit->move(editPlace.topLeft() + QPoint(40, 30));
    EXPECT_EQ(edit->EditLabel()->geometry().right() + 1 + 4, editPlace.left() + 40);
}

TEST(LabelledEditTest, MovingAButtonEditMovesItsButtonAndLabel)
{
    QWidget parent;
    auto* edit = new TKvBtnDBEdit(&parent);
    parent.show();
    edit->setGeometry(editPlace);
    edit->SetCaption(QStringLiteral("供应商"));
    TGSpeedButton* button = edit->F2Button();
    ASSERT_NE(button, nullptr);
    // The button stands ButtonSpacing 2 pixels right of the edit's right edge at 220, so it starts
    // at 222. It is a square as tall as the 24-pixel edit.
    EXPECT_EQ(button->geometry(), QRect(222, 60, 24, 24));
    const QPoint labelBefore = edit->EditLabel()->pos();

    // After the move, the button starts at 20 + 100 + 2 = 122. The label moves by the same (-100,
    // -50) as the edit.
    edit->move(20, 10);
    EXPECT_EQ(button->geometry(), QRect(122, 10, 24, 24));
    EXPECT_EQ(edit->EditLabel()->pos(), labelBefore - QPoint(100, 50));

    // At 150 x 30 the button starts at 20 + 150 + 2 = 172 and becomes 30 pixels square. With
    // spacing 0 it starts at 170.
    edit->resize(150, 30);
    EXPECT_EQ(button->geometry(), QRect(172, 10, 30, 30));
    edit->SetButtonSpacing(0);
    EXPECT_EQ(button->geometry(), QRect(170, 10, 30, 30));
}

TEST(LabelledEditTest, ButtonEditStartsWithTheLookupPicture)
{
    QWidget parent;
    auto* edit = new TKvBtnDBEdit(&parent);
    TGSpeedButton* button = edit->F2Button();
    EXPECT_EQ(button->objectName(), QStringLiteral("F2Button"));
    EXPECT_EQ(button->parentWidget(), &parent);
    EXPECT_EQ(edit->GlyphIndex(), 8);
    EXPECT_EQ(edit->ButtonSpacing(), 2);
    // The glyph index and the hint are passed on to the button; the hint becomes the button's
    // tooltip.
    edit->SetGlyphIndex(3);
    EXPECT_EQ(button->GlyphIndex(), 3);
    edit->SetButtonHint(QStringLiteral("供应商查询"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("供应商查询"));
    EXPECT_EQ(edit->ButtonHint(), QStringLiteral("供应商查询"));
}

TEST(LabelledEditTest, LabelAndButtonFollowEnabledVisibleAndParent)
{
    QWidget parent;
    auto* edit = new TKvBtnDBEdit(&parent);
    parent.show();
    QWidget* followers[] = {edit->EditLabel(), edit->F2Button()};
    for (QWidget* follower : followers)
        EXPECT_TRUE(follower->isVisible());

    edit->setEnabled(false);
    for (QWidget* follower : followers)
        EXPECT_FALSE(follower->isEnabled());
    edit->setEnabled(true);
    edit->hide();
    for (QWidget* follower : followers) {
        EXPECT_TRUE(follower->isEnabled());
        EXPECT_FALSE(follower->isVisible());
    }
    edit->show();
    for (QWidget* follower : followers)
        EXPECT_TRUE(follower->isVisible());

    QWidget otherParent;
    otherParent.show();
    // The label and button follow the edit into the new parent. The edit needs show again because
    // Qt hides a widget when its parent changes.
    edit->setParent(&otherParent);
    edit->show();
    for (QWidget* follower : followers) {
        EXPECT_EQ(follower->parentWidget(), &otherParent);
        EXPECT_TRUE(follower->isVisible());
    }
}

TEST(LabelledEditTest, EditCreatedWithoutParentBringsItsLabelAlong)
{
    // Without a parent the label stays hidden. It moves into the parent the edit later gets and
    // shows with it.
    auto* edit = new TKvDBEdit;
    EXPECT_FALSE(edit->EditLabel()->isVisible());
    QWidget parent;
    edit->setParent(&parent);
    parent.show();
    EXPECT_EQ(edit->EditLabel()->parentWidget(), &parent);
    EXPECT_TRUE(edit->EditLabel()->isVisible());
}

TEST(LabelledEditTest, EditTakesItsLabelAndButtonAlongWhenFreed)
{
    QWidget parent;
    auto* edit = new TKvBtnDBEdit(&parent);
    QPointer<QLabel> label = edit->EditLabel();
    QPointer<TGSpeedButton> button = edit->F2Button();
    // Deleting the edit deletes its label and button too, which is why both guarded pointers turn
    // null.
    delete edit;
    EXPECT_TRUE(label.isNull());
    EXPECT_TRUE(button.isNull());
}

// The stub form records each lookup request it receives. The focus starts on another edit, so the
// tests can see whether the button moves it.
struct ButtonEditOnForm : ::testing::Test {
    ButtonEditOnForm()
    {
        edit = new TKvBtnDBEdit(&form);
        edit->setGeometry(editPlace);
        elsewhere = new QLineEdit(&form);
        form.showActive();
        elsewhere->setFocus();
    }
    LookupFormStub form;
    TKvBtnDBEdit* edit;
    QLineEdit* elsewhere;
};

TEST_F(ButtonEditOnForm, ButtonAsksTheFormForALookupOfTheEdit)
{
    edit->F2Button()->click();
    ASSERT_EQ(form.requests.size(), 1u);
    // One request reaches the form and names this edit. The click also moves the focus to the
    // edit.
    EXPECT_EQ(form.requests[0].messageNumber, 0x40A);
    EXPECT_EQ(form.requests[0].control, edit);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(ButtonEditOnForm, OnDialogReplacesTheLookup)
{
    std::vector<QObject*> senders;
    // When OnDialog is set, it receives the edit as sender instead of the form getting a request,
    // and the focus stays on the other edit.
    edit->OnDialog = [&](QObject* sender, kv::Variant&) { senders.push_back(sender); };
    edit->F2Button()->click();
    EXPECT_EQ(senders, std::vector<QObject*>{edit});
    EXPECT_TRUE(form.requests.empty());
    EXPECT_EQ(QApplication::focusWidget(), elsewhere);
}

TEST_F(ButtonEditOnForm, DisabledEditAsksNothing)
{
    // A disabled edit sends no request when its button is clicked.
    edit->setEnabled(false);
    edit->F2Button()->click();
    EXPECT_TRUE(form.requests.empty());
}

} // namespace
