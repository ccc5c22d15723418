// The range selection panel as a user meets it: leaving it tidies the range,
// styles switch what is shown, lookup buttons ask the form, the list keeps its
// order, and the panel's settings reach its children.
#include "conditions/TSelectPanel.h"
#include "controls/TYenMaskEdit.h"
#include "platform/ui/LookupRequestEvent.h"
#include "support/RowNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Edit mask for dates. As the SelectPanelMask test shows, its empty text is "    /  /  ", and
// 20240105 is shown as 2024/01/05.
const QString DateMask = QStringLiteral("9999/99/99;1; ");

// A form that records the lookup requests it receives.
class RecordingForm : public QWidget {
public:
    // Controls named by each lookup request, in the order the requests arrived.
    QList<QWidget*> requested;
    // Order of lookup requests and of the panel's OnOpenWinClick calls; the lookup test writes
    // into this log as well.
    QStringList log;

protected:
    // Takes the panel's lookup request events and accepts them by returning true. Every other
    // event goes to QWidget as usual.
    bool event(QEvent* event) override
    {
        if (event->type() == kv::LookupRequestEvent::eventType()) {
            auto* request = static_cast<kv::LookupRequestEvent*>(event);
            requested << request->control();
            log << QStringLiteral("request");
            return true;
        }
        return QWidget::event(event);
    }
};

// A shown form with a panel and one edit outside it, so that focus can leave.
class PanelOnForm : public ::testing::Test {
protected:
    // The form must be shown and active before a test runs, because the focus moves and the enter
    // and exit reports need a window that has focus. The assert stops the test if the window never
    // activates.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        panel = new TSelectPanel(&form);
        panel->setObjectName(QStringLiteral("sp01"));
        other = new QLineEdit(&form);
        layout->addWidget(panel);
        layout->addWidget(other);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Focus goes into the From edit first, so that moving it to the outside edit is a real exit
    // from the panel.
    void leavePanel()
    {
        panel->FromEdit()->setFocus();
        other->setFocus();
    }

    RecordingForm form;
    TSelectPanel* panel = nullptr;
    QLineEdit* other = nullptr;
};

// The handler reads the texts while OnExit runs. The expected 20240101-20240131 therefore shows
// that the reversed date range was swapped before OnExit was called.
TEST_F(PanelOnForm, LeavingSwapsAReversedDateRangeBeforeOnExit)
{
    panel->SetValueType(vt_Date);
    panel->SetFromText(QStringLiteral("20240131"));
    panel->SetToText(QStringLiteral("20240101"));
    QStringList seen;
    panel->OnExit = [&](QObject* sender) {
        EXPECT_EQ(sender, panel);
        seen << panel->FromText() + QLatin1Char('-') + panel->ToText();
    };
    leavePanel();
    EXPECT_EQ(seen, QStringList{QStringLiteral("20240101-20240131")});
}

// Moving from the From edit to the To edit stays inside the panel. Enter is reported once on
// arrival, and exit only when focus reaches the outside edit.
TEST_F(PanelOnForm, MovingInsideThePanelIsNoExit)
{
    other->setFocus();
    int exits = 0;
    int enters = 0;
    panel->OnExit = [&](QObject*) { ++exits; };
    panel->OnEnter = [&](QObject*) { ++enters; };
    panel->FromEdit()->setFocus();
    panel->ToEdit()->setFocus();
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(enters, 1);
    other->setFocus();
    EXPECT_EQ(exits, 1);
}

// Focus leaves for another top-level window and then comes back. The From edit still has the
// form's focus, and neither OnEnter nor OnExit fires.
TEST_F(PanelOnForm, AnotherWindowTakingTheFocusIsNoExit)
{
    panel->FromEdit()->setFocus();
    int exits = 0;
    int enters = 0;
    panel->OnExit = [&](QObject*) { ++exits; };
    panel->OnEnter = [&](QObject*) { ++enters; };
    QWidget lookupWindow;
    auto* lookupEdit = new QLineEdit(&lookupWindow);
    lookupWindow.show();
    lookupWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lookupWindow));
    lookupEdit->setFocus();
    ASSERT_TRUE(lookupEdit->hasFocus());
    lookupWindow.close();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(panel->FromEdit()->hasFocus());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(enters, 0);
}

// Each button focuses its own target before asking the form, then calls OnOpenWinClick with the
// panel and that target. The first two log entries show that the form's request comes before the
// handler.
TEST_F(PanelOnForm, LookupButtonFocusesItsTargetAsksTheFormThenReports)
{
    QList<QWidget*> reported;
    panel->OnOpenWinClick = [&](QObject* senderParent, QWidget* sender) {
        EXPECT_EQ(senderParent, panel);
        EXPECT_TRUE(sender->hasFocus());
        form.log << QStringLiteral("event");
        reported << sender;
    };
    panel->FromButton()->click();
    panel->ToButton()->click();
    panel->ListButton()->click();
    const QList<QWidget*> targets{panel->FromEdit(), panel->ToEdit(), panel->ValueList()};
    EXPECT_EQ(form.requested, targets);
    EXPECT_EQ(reported, targets);
    EXPECT_EQ(form.log.mid(0, 2), (QStringList{QStringLiteral("request"), QStringLiteral("event")}));
}

// Even with no OnOpenWinClick handler, the request still reaches the form.
TEST_F(PanelOnForm, LookupWithoutHandlerStillAsksTheForm)
{
    panel->ToButton()->click();
    EXPECT_EQ(form.requested, QList<QWidget*>{panel->ToEdit()});
}

// While the panel is loading, a lookup button click sends no request.
TEST_F(PanelOnForm, NoLookupWhileLoading)
{
    panel->SetLoading(true);
    panel->FromButton()->click();
    EXPECT_TRUE(form.requested.isEmpty());
}

// Setting the key to 0 in OnKeyDown drops it: typing axb leaves ab in the edit, and OnKeyPress
// never sees the x. The qobject_cast limits the rule to keys typed into the masked edit.
TEST_F(PanelOnForm, KeyHandlerCanSwallowATypedKey)
{
    panel->OnKeyDown = [](QObject* sender, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_X && qobject_cast<TYenMaskEdit*>(sender))
            key = 0;
    };
    QString pressed;
    panel->OnKeyPress = [&](QObject*, QChar& key) { pressed += key; };
    panel->FromEdit()->setFocus();
    QTest::keyClicks(panel->FromEdit(), QStringLiteral("axb"));
    EXPECT_EQ(panel->FromText(), QStringLiteral("ab"));
    EXPECT_EQ(pressed, QStringLiteral("ab"));
}

// A label click is reported with the panel as sender, while a click on the From edit names the
// edit itself.
TEST_F(PanelOnForm, ClickOnALabelIsReportedByThePanel)
{
    QList<QObject*> senders;
    panel->OnClick = [&](QObject* sender) { senders << sender; };
    QTest::mouseClick(panel->findChildren<QLabel*>().first(), Qt::LeftButton);
    QTest::mouseClick(panel->FromEdit(), Qt::LeftButton);
    EXPECT_EQ(senders, (QList<QObject*>{panel, panel->FromEdit()}));
}

// ---- exit rule ---------------------------------------------------------------

struct ExitCase {
    const char* name;
    TValueType valueType;
    QString mask;
    const char* from;
    const char* to;
    const char* expectedFrom;
    const char* expectedTo;
};

// Each row gives a value type and edit mask, the texts put in, and the texts expected after
// ApplyExitRule.
class ExitRule : public ::testing::TestWithParam<ExitCase> {};

// ApplyExitRule is called directly on a panel that is never shown, so the rule is tested apart
// from focus.
TEST_P(ExitRule, TrimsAndOrders)
{
    const ExitCase& row = GetParam();
    TSelectPanel panel;
    panel.SetValueType(row.valueType);
    panel.SetEditMask(row.mask);
    panel.SetFromText(QString::fromUtf8(row.from));
    panel.SetToText(QString::fromUtf8(row.to));
    panel.ApplyExitRule();
    EXPECT_EQ(panel.FromText(), QString::fromUtf8(row.expectedFrom));
    EXPECT_EQ(panel.ToText(), QString::fromUtf8(row.expectedTo));
}

// Under the ! mask, blanks are kept and texts are padded to four characters. " B  " is then
// already before "A   ", since a blank sorts before A, so nothing swaps. Under the date mask an
// empty To becomes the blank mask text, which blocks the swap.
INSTANTIATE_TEST_SUITE_P(Cases, ExitRule, ::testing::Values(
    ExitCase{"TrimmedThenSwapped", vt_String, {}, " B ", " A", "A", "B"},
    ExitCase{"NumberOrder", vt_Number, {}, "10", "9", "9", "10"},
    ExitCase{"StringOrderKeepsTenBeforeNine", vt_String, {}, "10", "9", "10", "9"},
    ExitCase{"NotTrimmedUnderBangMask", vt_String, QStringLiteral("!cccc;1; "), " B", "A", " B  ", "A   "},
    ExitCase{"MaskedDateSwapped", vt_Date, DateMask, "20240131", "20240101", "2024/01/01", "2024/01/31"},
    ExitCase{"BlankMaskedDateNotSwapped", vt_Date, DateMask, "20240131", "", "2024/01/31", "    /  /  "},
    ExitCase{"OneSideOnlyKept", vt_Number, {}, "", "5", "", "5"}),
    kvtest::RowName());

// Setting the mask reformats the text already there without calling the edit's OnChange; only the
// later SetText counts as a change. The mask reaches the To edit as well.
TEST(SelectPanelMask, RecordsTheBlankMaskTextAndKeepsTheTexts)
{
    TSelectPanel panel;
    panel.SetFromText(QStringLiteral("20240105"));
    int changes = 0;
    panel.FromEdit()->OnChange = [&](QObject*) { ++changes; };
    panel.SetEditMask(DateMask);
    EXPECT_EQ(panel.EditMask(), DateMask);
    EXPECT_EQ(panel.BlankMaskText(), QStringLiteral("    /  /  "));
    EXPECT_EQ(panel.FromText(), QStringLiteral("2024/01/05"));
    EXPECT_EQ(panel.ToText(), QStringLiteral("    /  /  "));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(panel.ToEdit()->EditMask(), DateMask);
    panel.FromEdit()->SetText(QStringLiteral("2023"));
    EXPECT_EQ(changes, 1);
}

// ---- styles ------------------------------------------------------------------

TEST(SelectPanelStyle, StartsAsARangeOfTheDefaultSize)
{
    TSelectPanel panel;
    // A new panel is 353 by 45 in range style and keeps 200 by 105 as its other size, for the list
    // styles.
    EXPECT_EQ(panel.size(), QSize(353, 45));
    EXPECT_EQ(panel.Style(), sp_Range);
    EXPECT_TRUE(panel.IsRangeInput());
    EXPECT_EQ(panel.ValueList()->headerItem()->text(0), QStringLiteral("Data"));
    EXPECT_EQ(panel.BeginWords(), (QStringList{QStringLiteral("起"), QStringLiteral("起")}));
    EXPECT_EQ(panel.FinalWords(), (QStringList{QStringLiteral("止"), QStringLiteral("止")}));
    EXPECT_EQ(panel.HintWord(), QStringLiteral("区间选择"));
    EXPECT_EQ(panel.GlyphIndex(), 8);
    EXPECT_EQ(panel.OtherWidth(), 200);
    EXPECT_EQ(panel.OtherHeight(), 105);
}

// Leaving sp_Range swaps the size with the other size. The logged strings show the style numbers
// 0, 1 and 2, and that OnStyleChange runs while Style() still returns the old style.
TEST(SelectPanelStyle, ChangeSwapsTheSizeAndReportsOldAndNew)
{
    TSelectPanel panel;
    QStringList events;
    panel.OnStyleChanging = [&](QObject*, TSelectStyle now, TSelectStyle next, bool&) {
        events << QStringLiteral("changing %1>%2").arg(now).arg(next);
    };
    panel.OnStyleChange = [&](QObject*, TSelectStyle old, TSelectStyle next) {
        events << QStringLiteral("change %1>%2 style %3").arg(old).arg(next).arg(panel.Style());
    };
    panel.SetStyle(sp_Discrete);
    EXPECT_EQ(panel.size(), QSize(200, 105));
    EXPECT_EQ(panel.OtherWidth(), 353);
    EXPECT_FALSE(panel.IsRangeInput());
    panel.SetStyle(sp_UserChoice);   // neither side is sp_Range: no swap
    EXPECT_EQ(panel.size(), QSize(200, 105));
    EXPECT_EQ(events, (QStringList{QStringLiteral("changing 0>1"), QStringLiteral("change 0>1 style 0"),
                                   QStringLiteral("changing 1>2"), QStringLiteral("change 1>2 style 1")}));
}

// Setting accept to false in OnStyleChanging cancels the change. Style, size and input mode stay
// as they were, and OnStyleChange is not called.
TEST(SelectPanelStyle, RefusedChangeLeavesEverything)
{
    TSelectPanel panel;
    bool changed = false;
    panel.OnStyleChanging = [](QObject*, TSelectStyle, TSelectStyle, bool& accept) { accept = false; };
    panel.OnStyleChange = [&](QObject*, TSelectStyle, TSelectStyle) { changed = true; };
    panel.SetStyle(sp_Discrete);
    EXPECT_EQ(panel.Style(), sp_Range);
    EXPECT_EQ(panel.size(), QSize(353, 45));
    EXPECT_TRUE(panel.IsRangeInput());
    EXPECT_FALSE(changed);
}

// Loading stops the size swap on a style change. Turning vertical on gives the 200 by 105 size.
// The flag can be cleared only in sp_Range, so it stays set in sp_Discrete.
TEST(SelectPanelStyle, NoSizeSwapWhileLoadingOrVertical)
{
    TSelectPanel loading;
    loading.SetLoading(true);
    loading.SetStyle(sp_Discrete);
    EXPECT_EQ(loading.size(), QSize(353, 45));

    TSelectPanel vertical;
    vertical.SetUseVertical(true);
    EXPECT_EQ(vertical.size(), QSize(200, 105));
    vertical.SetStyle(sp_Discrete);
    EXPECT_EQ(vertical.size(), QSize(200, 105));
    vertical.SetUseVertical(false);   // only in sp_Range
    EXPECT_TRUE(vertical.UseVertical());
}

// In sp_UserChoice the check box picks between the range edits and the list. OnTypeClick fires
// both for SetUserChoice and for a click on the box, hence the count of 2. Outside that style,
// SetUserChoice changes nothing.
TEST(SelectPanelStyle, UserChoiceBoxPicksTheInput)
{
    TSelectPanel panel;
    int typeClicks = 0;
    panel.OnTypeClick = [&](QObject* sender) {
        EXPECT_EQ(sender, &panel);
        ++typeClicks;
    };
    panel.SetUserChoice(false);   // no effect outside sp_UserChoice
    EXPECT_TRUE(panel.UserChoice());
    EXPECT_EQ(typeClicks, 0);

    panel.SetStyle(sp_UserChoice);
    panel.show();
    EXPECT_TRUE(panel.ChoiceCheckBox()->isVisible());
    EXPECT_TRUE(panel.FromEdit()->isVisible());
    panel.SetUserChoice(false);
    EXPECT_FALSE(panel.UserChoice());
    EXPECT_FALSE(panel.IsRangeInput());
    EXPECT_FALSE(panel.FromEdit()->isVisible());
    EXPECT_TRUE(panel.ValueList()->isVisible());
    QTest::mouseClick(panel.ChoiceCheckBox(), Qt::LeftButton);
    EXPECT_TRUE(panel.IsRangeInput());
    EXPECT_EQ(typeClicks, 2);
}

// Word lists hold two entries: the first for range style, the second for user choice style. A
// single word fills both entries, and more than two are cut to two. An empty list clears the
// words, but the label keeps the text it shows.
TEST(SelectPanelStyle, LabelsFollowWordsAndLayout)
{
    TSelectPanel panel;
    auto labels = panel.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    panel.SetBeginWords({QStringLiteral("自"), QStringLiteral("起始")});
    panel.SetFinalWords({QStringLiteral("至")});
    EXPECT_EQ(labels.at(0)->text(), QStringLiteral("自"));
    EXPECT_EQ(labels.at(1)->text(), QStringLiteral("至"));
    EXPECT_EQ(panel.FinalWords(), (QStringList{QStringLiteral("至"), QStringLiteral("至")}));
    panel.SetStyle(sp_UserChoice);
    EXPECT_EQ(labels.at(0)->text(), QStringLiteral("起始"));
    panel.SetBeginWords({});
    EXPECT_TRUE(panel.BeginWords().isEmpty());
    EXPECT_EQ(labels.at(0)->text(), QStringLiteral("起始"));
    panel.SetBeginWords({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(panel.BeginWords(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// There are nine child hints, applied by index. A shorter list replaces only the first entries, so
// the To edit keeps its default hint.
TEST(SelectPanelLook, ChildHintsByIndex)
{
    TSelectPanel panel;
    EXPECT_EQ(panel.ChildHints().size(), 9);
    EXPECT_EQ(panel.ChildHints().at(0), QStringLiteral("用户自定输入方式"));
    EXPECT_EQ(panel.ChildHints().at(8), QStringLiteral("多选-删除己选信息"));
    panel.SetChildHints({QStringLiteral("用户自定输入方式"), QStringLiteral("[F2]日期快手"),
                         QStringLiteral("[F2]日期快手")});
    EXPECT_EQ(panel.FromEdit()->toolTip(), QStringLiteral("[F2]日期快手"));
    EXPECT_EQ(panel.FromButton()->toolTip(), QStringLiteral("[F2]日期快手"));
    EXPECT_EQ(panel.ToEdit()->toolTip(), QStringLiteral("区间选择-截止信息"));
}

// Enabling the panel again enables every child, including the To edit that had been disabled on
// its own before.
TEST(SelectPanelLook, EnabledReachesEveryChild)
{
    TSelectPanel panel;
    panel.ToEdit()->setEnabled(false);
    panel.setEnabled(false);
    for (QWidget* child : panel.findChildren<QWidget*>())
        EXPECT_FALSE(child->isEnabled()) << child->metaObject()->className();
    panel.setEnabled(true);
    for (QWidget* child : panel.findChildren<QWidget*>())
        EXPECT_TRUE(child->isEnabled()) << child->metaObject()->className();
}

// Hiding the lookup buttons gives their width to the edits, so the From edit grows.
TEST(SelectPanelLook, HiddenLookupButtonsLeaveTheirRoomToTheEdits)
{
    TSelectPanel panel;
    panel.resize(400, 60);
    panel.show();
    const int withButtons = panel.FromEdit()->width();
    panel.SetCanOpenWin(false);
    EXPECT_FALSE(panel.FromButton()->isVisible());
    EXPECT_GT(panel.FromEdit()->width(), withButtons);
}

// Each style, at a few sizes: every visible child lies inside the panel, labels
// show their whole text, and the range edits do not overlap.
struct LayoutCase {
    const char* name;
    TSelectStyle style;
    bool vertical;
    QSize size;
};

class SelectPanelLayoutFit : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SelectPanelLayoutFit, KeepsChildrenWholeAndInside)
{
    // The title and the loading flag are set before the style. With loading on, SetStyle leaves
    // the size alone, so each row's size comes from resize.
    TSelectPanel panel;
    panel.setTitle(QStringLiteral("选择进/退货日期"));
    panel.SetLoading(true);
    panel.SetStyle(GetParam().style);
    panel.SetUseVertical(GetParam().vertical);
    panel.resize(GetParam().size);
    panel.show();
    const QRect inside = panel.rect();
    // Children of the value list, and of its direct children, belong to the list's own view and
    // are left out of the check.
    for (QWidget* child : panel.findChildren<QWidget*>()) {
        if (!child->isVisible() || child->parentWidget() == panel.ValueList()
            || child->parentWidget()->parentWidget() == panel.ValueList())
            continue;
        const QRect area(child->mapTo(&panel, QPoint(0, 0)), child->size());
        EXPECT_TRUE(inside.contains(area)) << child->metaObject()->className() << " " << child->objectName().toStdString();
    }
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        if (label->isVisible()) {
            // A visible label must be at least as wide as its whole text in its own font.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        }
    }
    // In range input the two edits must not overlap and must share one width.
    if (panel.IsRangeInput()) {
        const QRect from(panel.FromEdit()->mapTo(&panel, QPoint(0, 0)), panel.FromEdit()->size());
        const QRect to(panel.ToEdit()->mapTo(&panel, QPoint(0, 0)), panel.ToEdit()->size());
        EXPECT_FALSE(from.intersects(to));
        EXPECT_EQ(from.width(), to.width());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectPanelLayoutFit, ::testing::Values(
    LayoutCase{"RangeDefault", sp_Range, false, QSize(353, 45)},
    LayoutCase{"RangeWide", sp_Range, false, QSize(600, 60)},
    LayoutCase{"RangeVertical", sp_Range, true, QSize(220, 105)},
    LayoutCase{"List", sp_Discrete, false, QSize(200, 105)},
    LayoutCase{"UserChoice", sp_UserChoice, false, QSize(260, 120)}),
    kvtest::RowName());

// ---- list --------------------------------------------------------------------

QStringList captionsOf(const TSelectPanel& panel) { return panel.Items(); }

// OnDeleteClick receives true as its answer. Setting the answer to false keeps the list; with true
// the selected A and C are removed, leaving B.
TEST(SelectPanelList, DeleteAsksThenRemovesTheSelection)
{
    TSelectPanel panel;
    panel.SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    panel.ValueList()->topLevelItem(0)->setSelected(true);
    panel.ValueList()->topLevelItem(2)->setSelected(true);
    bool accept = false;
    panel.OnDeleteClick = [&](QObject* sender, bool& answer) {
        EXPECT_EQ(sender, &panel);
        EXPECT_TRUE(answer);
        answer = accept;
    };
    panel.DeleteButton()->click();
    EXPECT_EQ(captionsOf(panel), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    accept = true;
    panel.DeleteButton()->click();
    EXPECT_EQ(captionsOf(panel), QStringList{QStringLiteral("B")});
}

// Clear empties the list and reports once, with the panel as sender.
TEST(SelectPanelList, ClearEmptiesTheListAndReports)
{
    TSelectPanel panel;
    panel.SetItems({QStringLiteral("A"), QStringLiteral("B")});
    int clears = 0;
    panel.OnClearClick = [&](QObject* sender) {
        EXPECT_EQ(sender, &panel);
        ++clears;
    };
    panel.ClearButton()->click();
    EXPECT_TRUE(captionsOf(panel).isEmpty());
    EXPECT_EQ(clears, 1);
}

struct DuplicateCase {
    const char* name;
    TSelectStyle style;
    TCheckDuplicate check;
    QStringList expected;
};

class Duplicates : public ::testing::TestWithParam<DuplicateCase> {};

// Setting a duplicate check sorts stably without regard to case, then drops each item equal to the
// one before it. Traced from b, A, a, B, a: the sort gives A, a, a, b, B. Ignoring case leaves A,
// b; checking case leaves A, a, b, B; in sp_Range only the sort happens. SortListBox is on for
// every check except cd_None.
TEST_P(Duplicates, SortsAndRemovesAdjacentEqualItems)
{
    TSelectPanel panel;
    panel.SetStyle(GetParam().style);
    panel.SetItems({QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B"),
                    QStringLiteral("a")});
    panel.SetCheckDuplicate(GetParam().check);
    EXPECT_EQ(captionsOf(panel), GetParam().expected);
    EXPECT_EQ(panel.SortListBox(), GetParam().check != cd_None);
}

INSTANTIATE_TEST_SUITE_P(Cases, Duplicates, ::testing::Values(
    DuplicateCase{"NoneKeepsAll", sp_Discrete, cd_None,
                  {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("a")}},
    DuplicateCase{"CaseInsensitive", sp_Discrete, cd_CaseInsensitive, {QStringLiteral("A"), QStringLiteral("b")}},
    DuplicateCase{"CheckCase", sp_Discrete, cd_CheckCase,
                  {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B")}},
    DuplicateCase{"RangeModeOnlySorts", sp_Range, cd_CaseInsensitive,
                  {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B")}}),
    kvtest::RowName());

// Sorting by column 1 compares sub-items without regard to case, so x comes before Y. A2 and A1
// tie on x and fall back to their captions, giving A1, A2, a1, and the same column again reverses
// that. Column 0 then compares captions without case, so A1 and a1 tie, and their sub-items x and
// Y put A2 last.
TEST(SelectPanelList, HeaderClickSortsThenReverses)
{
    TSelectPanel panel;
    panel.SetColumnCaptions({QStringLiteral("品号"), QStringLiteral("品名")});
    panel.AddItem(QStringLiteral("A2"), {QStringLiteral("x")});
    panel.AddItem(QStringLiteral("a1"), {QStringLiteral("Y")});
    panel.AddItem(QStringLiteral("A1"), {QStringLiteral("x")});
    panel.SortByColumn(1);   // by sub-item, ties by caption
    EXPECT_EQ(captionsOf(panel), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("a1")}));
    panel.SortByColumn(1);
    EXPECT_EQ(captionsOf(panel), (QStringList{QStringLiteral("a1"), QStringLiteral("A2"), QStringLiteral("A1")}));
    panel.SortByColumn(0);   // a new column starts ascending; equal captions fall to the sub-item
    EXPECT_EQ(captionsOf(panel).mid(2), QStringList{QStringLiteral("A2")});
}

// With sorting on, each added item goes to its place without regard to case, so C, a, B become a,
// B, C.
TEST(SelectPanelList, SortedListKeepsOrderOnAdd)
{
    TSelectPanel panel;
    panel.SetSortListBox(true);
    panel.AddItem(QStringLiteral("C"));
    panel.AddItem(QStringLiteral("a"));
    panel.AddItem(QStringLiteral("B"));
    EXPECT_EQ(captionsOf(panel), (QStringList{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("C")}));
}

struct SelectionCase {
    const char* name;
    std::function<void(TSelectPanel&)> fill;   // puts rows "A" and "B" in the list
};

class SelectPanelSelection : public ::testing::TestWithParam<SelectionCase> {};

// Selecting row 1 reports caption, index and selected flag as B 1 1. Refusing the state change in
// OnItemChanging leaves row 0 unselected and reports nothing more. The rows are filled in four
// ways, so the hooks must hold however the rows got there, also after ClearItems.
TEST_P(SelectPanelSelection, IsReportedAndCanBeRefused)
{
    TSelectPanel panel;
    GetParam().fill(panel);
    QStringList events;
    panel.OnItemSelect = [&](QObject*, QTreeWidgetItem* item, int index, bool selected) {
        events << QStringLiteral("%1 %2 %3").arg(item->text(0)).arg(index).arg(selected);
    };
    bool allow = true;
    panel.OnItemChanging = [&](QObject*, QTreeWidgetItem*, TItemChange change, bool& allowed) {
        EXPECT_EQ(change, ctState);
        allowed = allow;
    };
    panel.ValueList()->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(events, QStringList{QStringLiteral("B 1 1")});
    allow = false;
    panel.ValueList()->topLevelItem(0)->setSelected(true);
    EXPECT_FALSE(panel.ValueList()->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(events.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectPanelSelection,
    ::testing::Values(
        SelectionCase{"RowsOfThePanel",
                      [](TSelectPanel& panel) { panel.SetItems({QStringLiteral("A"), QStringLiteral("B")}); }},
        SelectionCase{"RowsAddedOneByOne",
                      [](TSelectPanel& panel) {
                          panel.AddItem(QStringLiteral("A"));
                          panel.AddItem(QStringLiteral("B"));
                      }},
        SelectionCase{"RowsPutInTheListItself",
                      [](TSelectPanel& panel) {
                          panel.ValueList()->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("A")}));
                          panel.ValueList()->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("B")}));
                      }},
        SelectionCase{"RowsAfterTheListWasCleared",
                      [](TSelectPanel& panel) {
                          panel.SetItems({QStringLiteral("X")});
                          panel.ClearItems();
                          panel.SetItems({QStringLiteral("A"), QStringLiteral("B")});
                      }}),
    kvtest::RowName());

// SetItemCaption returns false and keeps the caption when OnItemChanging refuses. Once the change
// is allowed, it reports ctText through OnItemChange. reported starts as ctImage so that a missing
// report shows.
TEST(SelectPanelList, CaptionChangeCanBeRefused)
{
    TSelectPanel panel;
    panel.SetItems({QStringLiteral("A")});
    panel.OnItemChanging = [](QObject*, QTreeWidgetItem*, TItemChange, bool& allowed) { allowed = false; };
    EXPECT_FALSE(panel.SetItemCaption(0, QStringLiteral("Z")));
    EXPECT_EQ(captionsOf(panel), QStringList{QStringLiteral("A")});
    panel.OnItemChanging = nullptr;
    TItemChange reported = ctImage;
    panel.OnItemChange = [&](QObject*, QTreeWidgetItem*, TItemChange change) { reported = change; };
    EXPECT_TRUE(panel.SetItemCaption(0, QStringLiteral("Z")));
    EXPECT_EQ(reported, ctText);
    EXPECT_EQ(captionsOf(panel), QStringList{QStringLiteral("Z")});
}

// SetFocus puts the focus on the From edit in range style and on the list in sp_Discrete.
TEST(SelectPanelList, FocusGoesToTheListInListMode)
{
    QWidget form;
    auto* panel = new TSelectPanel(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    panel->SetFocus();
    EXPECT_TRUE(panel->FromEdit()->hasFocus());
    panel->SetStyle(sp_Discrete);
    panel->SetFocus();
    EXPECT_TRUE(panel->ValueList()->hasFocus());
}

} // namespace
