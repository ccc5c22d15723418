// The scripted-session commands that work controls as a user would (set, focus,
// list) and the request command, played on a form of their own: range panels, a
// radio group, a combo box, a check box and an edit whose exit check keeps the
// focus while it holds "XX".
#include "shell/commands/FormCommands.h"
#include "FormController.h"
#include "shell/commands/InspectCommands.h"
#include "shell/commands/ScriptRunner.h"

#include "appserver/database/Database.h"
#include "appserver/objects/QueryServer.h"
#include "conditions/TSelectPanel.h"
#include "controls/TRadioGroup.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using kvtest::FormController;

// Leaving ed45 while it holds "XX" puts the focus back, as a form's exit check does.
class ExitCheck : public QObject {
public:
    // Every focus-out of the edit is counted, and returning false lets the event carry on to the
    // edit.
    explicit ExitCheck(QLineEdit* edit) : edit_(edit) { edit->installEventFilter(this); }
    int exits = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == edit_ && event->type() == QEvent::FocusOut) {
            ++exits;
            if (edit_->text() == QLatin1String("XX"))
                edit_->setFocus();
        }
        return false;
    }

private:
    QLineEdit* edit_;
};

// The form becomes the parent and owns the widget, so the fixture's raw pointers live as long as
// the form; the form's layout must exist before the first call.
template <typename Widget>
Widget* make(QWidget& form, const char* name)
{
    auto* widget = new Widget(&form);
    widget->setObjectName(QLatin1String(name));
    form.layout()->addWidget(widget);
    return widget;
}

class ScriptedControls : public ::testing::Test {
protected:
    ScriptedControls()
    {
        // Created first because make adds each widget to form.layout().
        new QVBoxLayout(&form);
        sp04 = make<TSelectPanel>(form, "sp04");
        sp05 = make<TSelectPanel>(form, "sp05");
        sp05->SetStyle(sp_Discrete);
        rdg04 = make<TRadioGroup>(form, "rdg04");
        rdg04->SetItems({QStringLiteral("预计开工"), QStringLiteral("预计完工")});
        rdg04->SetColumns(2);
        // Starting on item 1 makes a pick of item 0 a change, and the refusal test checks that it
        // stays on 1.
        rdg04->setItemIndex(1);
        rdg04->OnClick = [this](QObject*) { ++radioClicks; };
        cbo45 = make<QComboBox>(form, "cbo45");
        cbo45->addItems({QStringLiteral("全部"), QStringLiteral("已审核"), QStringLiteral("O'Neil \"x\"")});
        // activated fires for user-style choices, so chosen records only the indexes the commands
        // picked.
        QObject::connect(cbo45, &QComboBox::activated, [this](int index) { chosen.append(index); });
        cbbFind = make<QComboBox>(form, "cbbFind");
        cbbFind->setEditable(true);
        cbbFind->addItem(QStringLiteral("S001"));
        chk04a = make<QCheckBox>(form, "chk04a");
        chk04a->setChecked(true);
        ed45 = make<QLineEdit>(form, "ed45");
        // The read-only, disabled and hidden edits exist only for the refusal cases.
        make<QLineEdit>(form, "edLocked")->setReadOnly(true);
        make<QLineEdit>(form, "edOff")->setEnabled(false);
        make<QLineEdit>(form, "edHidden")->hide();
        exitCheck = std::make_unique<ExitCheck>(ed45);
        form.show();
        // Both command sets share one runner; inspect works through commands.
        commands.registerInto(runner);
        inspect.registerInto(runner);
    }

    // Plays the script at once and returns what it printed, one entry per line.
    QStringList play(const QString& script)
    {
        runner.load(script);
        ::testing::internal::CaptureStdout();
        // Only the listed commands are run, and stdout is captured around them so their printed
        // errors become the returned list.
        runner.runLeading({"set", "focus", "list", "request", "key"});
        const QString printed = QString::fromStdString(::testing::internal::GetCapturedStdout());
        // Skipping empty parts makes a silent script return an empty list.
        return printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString focusName() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    QWidget form;
    TSelectPanel* sp04;
    TSelectPanel* sp05;
    TRadioGroup* rdg04;
    QComboBox* cbo45;
    QComboBox* cbbFind;
    QCheckBox* chk04a;
    QLineEdit* ed45;
    std::unique_ptr<ExitCheck> exitCheck;
    int radioClicks = 0;
    QList<int> chosen;
    // The controller refers to the form, and commands reaches it through the lambda, so the form
    // and the controller are declared before commands and inspect.
    FormController controller{form};
    kvshell::FormCommands commands{[this] { return &controller; }};
    kvshell::InspectCommands inspect{commands};
    kvshell::ScriptRunner runner;
};

TEST_F(ScriptedControls, TypeIntoTheRangeEditsThroughTheFocusChain)
{
    // Each range part is typed through the focus chain, leaving the focus on the panel's "to"
    // part.
    EXPECT_EQ(play("set sp04.from A001\nset sp04.to B002"), QStringList());
    EXPECT_EQ(sp04->FromText(), QStringLiteral("A001"));
    EXPECT_EQ(sp04->ToText(), QStringLiteral("B002"));
    EXPECT_EQ(focusName(), QStringLiteral("to"));

    // Leaving the panel runs its exit rule: a reversed range is put in order.
    play("set sp04.from Z\nset sp04.to A\nfocus ed45");
    EXPECT_EQ(sp04->FromText(), QStringLiteral("A"));
    EXPECT_EQ(sp04->ToText(), QStringLiteral("Z"));
    EXPECT_EQ(focusName(), QStringLiteral("ed45"));

    play("focus sp04.to");
    EXPECT_EQ(focusName(), QStringLiteral("to"));
    // ed45 was left exactly once, when sp04.to took the focus; it held no "XX", so that exit was
    // not blocked.
    EXPECT_EQ(exitCheck->exits, 1);
}

TEST_F(ScriptedControls, TypeTextsAsTheyAre)
{
    // Quotes, an emoji outside the basic plane, SQL-like text and "%1 %2" placeholders must all
    // arrive unchanged.
    const QString texts[] = {
        QStringLiteral("O'Brien"),
        QStringLiteral("a \"quoted\" 'word'"),
        QStringLiteral("委外供应商 😀"),
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("%1 %2"),
    };
    for (const QString& text : texts) {
        EXPECT_EQ(play(QStringLiteral("set ed45 ") + text), QStringList()) << text.toStdString();
        EXPECT_EQ(ed45->text(), text);
        // An editable combo box is typed into like an edit, whatever its list holds.
        EXPECT_EQ(play(QStringLiteral("set cbbFind ") + text), QStringList()) << text.toStdString();
        EXPECT_EQ(cbbFind->currentText(), text);
        EXPECT_EQ(focusName(), QStringLiteral("cbbFind"));
    }
    // A set with no text clears the control, and the editable combo's list still holds only its
    // one item, so typing never adds items.
    play("set ed45\nset cbbFind");
    EXPECT_EQ(ed45->text(), QString());
    EXPECT_EQ(cbbFind->currentText(), QString());
    EXPECT_EQ(cbbFind->count(), 1);
}

TEST_F(ScriptedControls, ChooseComboItemsTicksAndRadioItems)
{
    // Items are matched by their whole text, quotes included: 已审核 is index 1 and the quoted item
    // is index 2.
    EXPECT_EQ(play(QStringLiteral("set cbo45 已审核\nset chk04a 0\nset rdg04 预计开工\nset cbo45 O'Neil \"x\"")),
              QStringList());
    EXPECT_EQ(chosen, (QList<int>{1, 2}));
    EXPECT_FALSE(chk04a->isChecked());
    EXPECT_EQ(rdg04->ItemIndex(), 0);
    EXPECT_EQ(radioClicks, 1);

    // Setting the box to its current state keeps it ticked; choosing the radio item already chosen
    // fires no OnClick but still moves the focus to that item's button.
    play(QStringLiteral("set chk04a 1\nset chk04a 1\nset rdg04 预计开工"));
    EXPECT_TRUE(chk04a->isChecked());
    EXPECT_EQ(radioClicks, 1);   // the item already chosen: no pick
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(rdg04->Button(0)));
}

TEST_F(ScriptedControls, AddToAndClearAValueList)
{
    // Everything after "add" is one item, spaces included.
    EXPECT_EQ(play(QStringLiteral("list sp05 add S002\nlist sp05 add O'Brien 委外")), QStringList());
    EXPECT_EQ(sp05->Items(), (QStringList{QStringLiteral("S002"), QStringLiteral("O'Brien 委外")}));
    play("list sp05 clear");
    EXPECT_TRUE(sp05->Items().isEmpty());
}

TEST_F(ScriptedControls, RefuseWhatAUserCouldNotDoAndChangeNothing)
{
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"set nothing X", "error line 1: no component nothing"},
        {"set", "error line 1: set needs a name"},
        {"set sp04.middle X", "error line 1: sp04 has no part middle"},
        {"set sp04. X", "error line 1: sp04 has no part "},
        {"focus .from", "error line 1: no component .from"},
        {"set cbo45 审核", "error line 1: cbo45 has no item '审核'"},
        {"set cbo45", "error line 1: cbo45 has no item ''"},
        {"set chk04a yes", "error line 1: chk04a takes 1 or 0, not 'yes'"},
        {"set chk04a", "error line 1: chk04a takes 1 or 0, not ''"},
        {"set rdg04 预计", "error line 1: rdg04 has no item '预计'"},
        {"set rdg04 2", "error line 1: rdg04 has no item '2'"},
        {"set edLocked X", "error line 1: edLocked is read-only"},
        {"set edOff X", "error line 1: edOff is disabled"},
        {"set edHidden X", "error line 1: edHidden is not shown"},
        {"focus edHidden", "error line 1: edHidden is not shown"},
        {"list sp04 add X", "error line 1: sp04.list is not shown"},
        {"list sp04 clear", "error line 1: sp04.list is not shown"},
        {"list sp05 add", "error line 1: list sp05 add needs a text"},
        {"list sp05 sort", "error line 1: list needs a panel and add TEXT or clear"},
        {"list cbo45 add X", "error line 1: cbo45 has no value list"},
        {"list nothing clear", "error line 1: no component nothing"},
        {"key F99", "error line 1: unknown key F99"},
        {"key Ctrl+Frob", "error line 1: unknown key Ctrl+Frob"},
    };
    // The seeded item lets each case check that the value list was left untouched.
    sp05->AddItem(QStringLiteral("S001"));
    for (const auto& entry : cases) {
        // Each refused line prints exactly one error, and the checks below confirm that no control
        // moved from its starting state.
        EXPECT_EQ(play(QString::fromUtf8(entry.line)), QStringList(QString::fromUtf8(entry.error))) << entry.line;
        EXPECT_EQ(cbo45->currentIndex(), 0) << entry.line;
        EXPECT_TRUE(chk04a->isChecked()) << entry.line;
        EXPECT_EQ(rdg04->ItemIndex(), 1) << entry.line;
        EXPECT_EQ(sp04->FromText(), QString()) << entry.line;
        EXPECT_EQ(sp05->Items(), QStringList(QStringLiteral("S001"))) << entry.line;
    }
    EXPECT_EQ(radioClicks, 0);
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(ScriptedControls, TypeNothingWhereAnExitCheckKeepsTheFocus)
{
    EXPECT_EQ(play("set ed45 XX\nset sp04.from A001\nset cbo45 已审核\nset chk04a 0\nlist sp05 add S1"),
              (QStringList{"error line 2: sp04.from did not take the focus", "error line 3: cbo45 did not take the focus",
                           "error line 4: chk04a did not take the focus"}));
    EXPECT_EQ(focusName(), QStringLiteral("ed45"));
    EXPECT_EQ(sp04->FromText(), QString());
    EXPECT_EQ(cbo45->currentIndex(), 0);
    EXPECT_TRUE(chk04a->isChecked());
    // Adding to a list is a lookup's pick: it takes no focus.
    EXPECT_EQ(sp05->Items(), QStringList(QStringLiteral("S1")));
}

// Each test runs in a process of its own, so no query has been made before this one.
TEST_F(ScriptedControls, RequestPrintsNoneUntilAQueryAndThenItsElements)
{
    // Before any query, only "none" is printed.
    EXPECT_EQ(play("request"), QStringList("request none"));
    const kvtest::TempDir folder;
    kv::server::QueryServer server(std::make_shared<kv::server::Database>(folder.filePath(QStringLiteral("empty.db"))));
    kv::Variant answer;
    kv::Variant request = kv::Variant::createArray(0, 3);
    request[0] = "MOCTA";
    request[1] = 52;
    request[2] = kv::Variant::null();
    server.getQueryData(request, answer);
    // The lines show the elements that getQueryData received; the request has bounds 0..3 and its
    // unset last element prints as <empty>.
    EXPECT_EQ(play("request"),
              (QStringList{"request 0 MOCTA", "request 1 52", "request 2 <null>", "request 3 <empty>"}));
}

} // namespace
