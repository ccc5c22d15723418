// The data-aware controls: binding, following the record and the data set's
// state, writing through the fields' handlers, refusals that keep the typed text.
#include "ControlsFixture.h"

#include "controls/TDBCheckBox.h"
#include "controls/TDBEdit.h"
#include "controls/TDBMaskEdit.h"
#include "controls/TDBMemo.h"
#include "controls/TwwDBComboBox.h"
#include "controls/TwwDBComboDlg.h"
#include "platform/dataset/DataSetError.h"
#include "platform/ui/PropertyAccess.h"

#include <QDir>
#include <QFormLayout>
#include <QTest>
#include <QToolButton>

namespace kv::test {
namespace {

// Binds an edit, a code combo, a check box, a memo and a date edit, each to its own field of the
// fixture's three suppliers.
class DataControlsTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first because binding needs the data source and its open data set.
        ControlsFixture::SetUp();
        bind(edit, "MA002");
        bind(combo, "MA031");
        bind(check, "MA045");
        bind(memo, "NOTE");
        bind(dateEdit, "MA022");
        // Each item is a shown text, a tab, and the code stored in the field, so MA031 "A" shows
        // as 甲级.
        combo->SetItems({QStringLiteral("甲级\tA"), QStringLiteral("乙级\tB"), QStringLiteral("丙级\tC")});
        check->setText(QStringLiteral("允许分批交货"));
    }

    template <typename Control>
    void bind(Control* control, const char* fieldName)
    {
        control->SetDataSource(&source);
        control->SetDataField(QString::fromLatin1(fieldName));
    }

    // Created with window as parent, so window deletes them when the fixture is destroyed.
    TDBEdit* edit = new TDBEdit(&window);
    TwwDBComboBox* combo = new TwwDBComboBox(&window);
    TDBCheckBox* check = new TDBCheckBox(&window);
    TDBMemo* memo = new TDBMemo(&window);
    TwwDBComboDlg* dateEdit = new TwwDBComboDlg(&window);
};

// MA045 "Y" shows checked and "N" unchecked. Detaching the data set empties the controls, and
// reattaching it shows the current record again. Closing the set empties the edit and leaves it
// with no field.
TEST_F(DataControlsTest, ShowTheCurrentRecordAndFollowTheCursor)
{
    EXPECT_EQ(edit->text(), QStringLiteral("东方"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("甲级"));
    EXPECT_EQ(check->checkState(), Qt::Checked);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(dateEdit->text(), QStringLiteral("20260105"));
    dataSet.Next();
    EXPECT_EQ(edit->text(), QStringLiteral("南山"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("乙级"));
    EXPECT_EQ(check->checkState(), Qt::Unchecked);
    EXPECT_EQ(memo->toPlainText(), QString());
    source.SetDataSet(nullptr);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(check->checkState(), Qt::Unchecked);
    source.SetDataSet(&dataSet);
    EXPECT_EQ(edit->text(), QStringLiteral("南山"));
    dataSet.Close();
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(edit->Field(), nullptr);
}

TEST_F(DataControlsTest, ShowDisplayTextsAndChangesMadeElsewhere)
{
    // With displayText true the handler wraps the value in angle brackets, and the edit shows that
    // display text.
    field("MA002")->OnGetText = [](TField& sender, QString& text, bool displayText) {
        text = displayText ? QStringLiteral("<%1>").arg(sender.AsString()) : sender.AsString();
    };
    dataSet.Next();
    EXPECT_EQ(edit->text(), QStringLiteral("<南山>"));
    dataSet.Edit();
    field("MA002")->SetAsString(QStringLiteral("北京"));
    // A value set through the field while editing shows at once, and Cancel puts the stored value
    // back.
    EXPECT_EQ(edit->text(), QStringLiteral("<北京>"));
    dataSet.Cancel();
    EXPECT_EQ(edit->text(), QStringLiteral("<南山>"));
}

TEST_F(DataControlsTest, AreReadOnlyWhileBrowsingAndEditableWhileEditingOrInserting)
{
    struct Row {
        const char* name;
        std::function<void(TClientDataSet&)> toState;
        bool editEditable;     // the edit on MA002
        bool othersEditable;   // the memo and the date edit
    };
    // The edit follows both MA002's read-only flag and the data set's state, while the other
    // controls follow only the state.
    const Row rows[] = {
        {"browse", [](TClientDataSet&) {}, false, false},
        {"edit", [](TClientDataSet& data) { data.Edit(); }, true, true},
        {"insert", [](TClientDataSet& data) { data.Append(); }, true, true},
        {"edit with MA002 read-only", [this](TClientDataSet& data) {
             field("MA002")->SetReadOnly(true);
             data.Edit();
         }, false, true},
        {"closed", [](TClientDataSet& data) { data.Close(); }, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.toState(dataSet);
        EXPECT_EQ(edit->CanEdit(), row.editEditable);
        EXPECT_EQ(edit->isReadOnly(), !row.editEditable);
        EXPECT_EQ(memo->isReadOnly(), !row.othersEditable);
        EXPECT_EQ(dateEdit->Button()->isEnabled(), row.othersEditable);
        EXPECT_EQ(check->CanEdit(), row.othersEditable);
        // Cancel drops the edit or the appended row and read-only is reset, so each row starts by
        // browsing the first supplier. The closed row comes last because nothing reopens the set.
        if (dataSet.Active()) {
            dataSet.Cancel();
            field("MA002")->SetReadOnly(false);
        }
    }
}

TEST_F(DataControlsTest, OwnReadOnlyKeepsAControlReadOnlyWhileEditing)
{
    // The control's own ReadOnly wins over the editing state, and clearing it lets the edit follow
    // the data set again.
    ASSERT_TRUE(PropertyAccess::setProperty(edit, QStringLiteral("ReadOnly"), true));
    dataSet.Edit();
    EXPECT_TRUE(edit->isReadOnly());
    ASSERT_TRUE(PropertyAccess::setProperty(edit, QStringLiteral("ReadOnly"), false));
    EXPECT_FALSE(edit->isReadOnly());
}

TEST_F(DataControlsTest, BindThroughThePropertyLayer)
{
    auto* other = new TDBEdit(&window);
    // Binding by property names works like the setters. DataSetName reports the data set's
    // objectName, "cdsMain".
    ASSERT_TRUE(PropertyAccess::setProperty(other, QStringLiteral("DataField"), QStringLiteral("MA001")));
    ASSERT_TRUE(PropertyAccess::setProperty(other, QStringLiteral("DataSource"), QVariant::fromValue<QObject*>(&source)));
    EXPECT_EQ(other->text(), QStringLiteral("S01"));
    EXPECT_EQ(PropertyAccess::getProperty(other, QStringLiteral("DataField")).toString(), QStringLiteral("MA001"));
    EXPECT_EQ(PropertyAccess::getProperty(other, QStringLiteral("DataSource")).value<TDataSource*>(), &source);
    EXPECT_EQ(PropertyAccess::getProperty(other, QStringLiteral("DataSetName")).toString(), QStringLiteral("cdsMain"));
    for (QObject* control : {static_cast<QObject*>(combo), static_cast<QObject*>(check), static_cast<QObject*>(memo),
                             static_cast<QObject*>(dateEdit)}) {
        EXPECT_TRUE(PropertyAccess::hasProperty(control, QStringLiteral("DataSource")));
        EXPECT_TRUE(PropertyAccess::hasProperty(control, QStringLiteral("DataField")));
    }
}

TEST_F(DataControlsTest, EditWritesTypedTextThroughTheSetTextHandler)
{
    // The handler trims the text and appends "!", so the typed "  abc " is stored as "abc!".
    field("MA002")->OnSetText = [](TField& sender, const QString& text) { sender.SetAsString(text.trimmed() + "!"); };
    dataSet.Edit();
    edit->clear();
    QTest::keyClicks(edit, "  abc ");
    EXPECT_EQ(field("MA002")->AsString(), QStringLiteral("东方"));   // not before the edit finishes
    // Return finishes the edit and writes the text. The edit then shows the stored text and is no
    // longer modified.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(field("MA002")->AsString(), QStringLiteral("abc!"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc!"));
    EXPECT_FALSE(edit->Modified());
}

TEST_F(DataControlsTest, TypingIsRefusedWhileBrowsing)
{
    // While browsing, keystrokes are ignored. UpdateRecord has nothing to write, succeeds, and
    // does not put the data set into edit.
    QTest::keyClicks(edit, "xyz");
    EXPECT_EQ(edit->text(), QStringLiteral("东方"));
    EXPECT_TRUE(edit->UpdateRecord());
    EXPECT_EQ(dataSet.State(), dsBrowse);
}

TEST_F(DataControlsTest, RefusedTextShowsTheErrorAndIsKept)
{
    field("MA002")->OnValidate = [](TField& sender) {
        if (sender.AsString().startsWith(QLatin1Char('X')))
            throw DataSetError(QStringLiteral("简称不可以 X 开头"));
    };
    dataSet.Edit();
    edit->clear();
    QTest::keyClicks(edit, "Xian");
    // On refusal, UpdateRecord returns false and shows an error box. The field keeps its old
    // value, while the edit keeps the typed text and stays modified so the user can correct it.
    EXPECT_FALSE(edit->UpdateRecord());
    EXPECT_EQ(errors(), QStringList{QStringLiteral("简称不可以 X 开头")});
    EXPECT_EQ(dialogs.messages().first().type, DialogType::Error);
    EXPECT_EQ(field("MA002")->AsString(), QStringLiteral("东方"));
    EXPECT_EQ(edit->text(), QStringLiteral("Xian"));
    EXPECT_TRUE(edit->Modified());
    // An acceptable text then goes through the same UpdateRecord and is stored.
    edit->setText(QStringLiteral("Nan"));
    EXPECT_TRUE(edit->UpdateRecord());
    EXPECT_EQ(field("MA002")->AsString(), QStringLiteral("Nan"));
}

TEST_F(DataControlsTest, PendingEditsOfADataSetAreWrittenBeforeItPosts)
{
    TClientDataSet otherSet;
    dataSet.Edit();
    memo->setPlainText(QStringLiteral("新的备注"));
    edit->setText(QStringLiteral("未改"));   // set in code: not the user's typing
    // For a data set these controls are not bound to, nothing is written and the call still
    // returns true.
    EXPECT_TRUE(TDataControl::UpdatePendingEdits(&otherSet));
    EXPECT_EQ(field("NOTE")->AsString(), QStringLiteral("第一行\n第二行"));
    // For their own data set, the memo's changed text is written but the edit's text, set in code,
    // is not.
    EXPECT_TRUE(TDataControl::UpdatePendingEdits(&dataSet));
    EXPECT_EQ(field("NOTE")->AsString(), QStringLiteral("新的备注"));
    EXPECT_EQ(field("MA002")->AsString(), QStringLiteral("东方"));
    dataSet.Post();
    // After Post the memo shows the posted note.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("新的备注"));
}

TEST_F(DataControlsTest, ComboShowsTheTextAndStoresTheCode)
{
    EXPECT_EQ(combo->Items(), (QStringList{"甲级\tA", "乙级\tB", "丙级\tC"}));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("乙级"));
    // A code that no item has is given back as it is.
    EXPECT_EQ(combo->TextOfCode(QStringLiteral("C")), QStringLiteral("丙级"));
    EXPECT_EQ(combo->TextOfCode(QStringLiteral("Q")), QStringLiteral("Q"));
    dataSet.Edit();
    combo->setCurrentIndex(2);   // selecting in code writes nothing
    EXPECT_EQ(field("MA031")->AsString(), QStringLiteral("A"));
    combo->setCurrentIndex(1);
    emit combo->activated(1);    // the user's choice
    EXPECT_EQ(field("MA031")->AsString(), QStringLiteral("B"));
}

TEST_F(DataControlsTest, ComboKeepsACodeNoItemHas)
{
    dataSet.Last();
    // The third supplier's code Z matches no item, so no entry is selected and the code is shown
    // as the placeholder.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->placeholderText(), QStringLiteral("Z"));
    dataSet.Edit();
    // Writing pending edits keeps Z rather than clearing it.
    EXPECT_TRUE(TDataControl::UpdatePendingEdits(&dataSet));
    dataSet.Post();
    EXPECT_EQ(field("MA031")->AsString(), QStringLiteral("Z"));
    EXPECT_EQ(combo->placeholderText(), QStringLiteral("Z"));
}

TEST_F(DataControlsTest, ComboSplitsItemsSetOneByOne)
{
    // Items_1 replaces only the second item, and its text and code are split at the tab as in
    // SetItems.
    ASSERT_TRUE(PropertyAccess::setProperty(combo, QStringLiteral("Items_1"), QStringLiteral("二级\tB")));
    EXPECT_EQ(combo->Items(), (QStringList{"甲级\tA", "二级\tB", "丙级\tC"}));
    combo->addItem(QStringLiteral("无代码"));
    // An item without a tab uses its whole text as its code.
    EXPECT_EQ(combo->CodeAt(3), QStringLiteral("无代码"));
}

TEST_F(DataControlsTest, CheckBoxStoresItsTwoValues)
{
    dataSet.Last();
    EXPECT_EQ(check->checkState(), Qt::PartiallyChecked);   // neither value
    dataSet.First();
    // The first supplier is checked; while browsing, a click changes neither the box nor the
    // field.
    check->click();   // browsing: nothing happens
    EXPECT_EQ(check->checkState(), Qt::Checked);
    dataSet.Edit();
    // While editing, a click flips Y to N, and the box follows the field.
    check->click();
    EXPECT_EQ(field("MA045")->AsString(), QStringLiteral("N"));
    EXPECT_EQ(check->checkState(), Qt::Unchecked);
    check->SetValueChecked(QStringLiteral("T"));
    check->SetValueUnchecked(QStringLiteral("F"));
    // After the values change, a click from unchecked writes the new checked value, T.
    check->click();
    EXPECT_EQ(field("MA045")->AsString(), QStringLiteral("T"));
}

TEST_F(DataControlsTest, CheckBoxThatTheFieldRefusesStaysAsItWas)
{
    field("MA045")->OnValidate = [](TField&) { throw DataSetError(QStringLiteral("不可更改")); };
    dataSet.Edit();
    // The field refuses every change, so the box stays checked as the field's Y says, and the
    // error is shown.
    check->click();
    EXPECT_EQ(check->checkState(), Qt::Checked);
    EXPECT_EQ(field("MA045")->AsString(), QStringLiteral("Y"));
    EXPECT_EQ(errors(), QStringList{QStringLiteral("不可更改")});
}

TEST_F(DataControlsTest, DateEditWritesAPickedDateAsTypedText)
{
    field("MA022")->OnSetText = [](TField& sender, const QString& text) {
        sender.SetAsString(QString(text).remove(QLatin1Char('/')));
    };
    // Picking while browsing writes nothing and returns false.
    EXPECT_FALSE(dateEdit->PickDate(QDate(2026, 3, 4)));   // browsing
    field("MA022")->SetSize(8);
    dataSet.Edit();
    // The picked date goes through OnSetText like typed text, and the handler's removal of '/'
    // leaves 20260304.
    EXPECT_TRUE(dateEdit->PickDate(QDate(2026, 3, 4)));
    EXPECT_EQ(field("MA022")->AsString(), QStringLiteral("20260304"));
    QStringList dialogsRun;
    dateEdit->OnCustomDlg = [&](QWidget& sender) { dialogsRun.append(sender.objectName()); };
    dateEdit->setObjectName(QStringLiteral("edMA022"));
    // Alt+Down and the button each run OnCustomDlg once, with the date edit as sender.
    QTest::keyClick(dateEdit, Qt::Key_Down, Qt::AltModifier);
    dateEdit->Button()->click();
    EXPECT_EQ(dialogsRun, (QStringList{"edMA022", "edMA022"}));
}

TEST_F(DataControlsTest, EnterAndExitHandlersRunOnFocusChanges)
{
    QStringList seen;
    edit->setObjectName(QStringLiteral("edMA002"));
    edit->OnEnter = [&](QWidget& sender) { seen.append("enter " + sender.objectName()); };
    edit->OnExit = [&](QWidget& sender) { seen.append("exit " + sender.objectName()); };
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    // Focus events sent directly, without showing the window, are enough to run OnEnter and then
    // OnExit.
    QApplication::sendEvent(edit, &in);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(seen, (QStringList{"enter edMA002", "exit edMA002"}));
}

TEST_F(DataControlsTest, MaskEditAppliesTheFieldsMaskWhileEditingAndStoresWithoutLiterals)
{
    auto* maskEdit = new TDBMaskEdit(&window);
    // The '0' after the first ';' means literals are left out of the stored text.
    field("MA022")->SetEditMask(QStringLiteral("!0000/00/00;0;_"));
    bind(maskEdit, "MA022");
    // The window is shown and made active so that setFocus really gives the focus checked below.
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(maskEdit->inputMask(), QString());   // browsing: the display text as it is
    dataSet.Edit();
    maskEdit->setFocus();
    ASSERT_TRUE(maskEdit->hasFocus());
    // While editing with focus, the field's mask becomes a Qt input mask, with the field's 0
    // turned into Qt's 9.
    EXPECT_EQ(maskEdit->inputMask(), QStringLiteral("9999/99/99;_"));
    EXPECT_EQ(maskEdit->displayText(), QStringLiteral("2026/01/05"));
    maskEdit->selectAll();
    QTest::keyClicks(maskEdit, "20270309");
    QTest::keyClick(maskEdit, Qt::Key_Return);
    // The typed 20270309 is shown with slashes but stored without them.
    EXPECT_EQ(field("MA022")->AsString(), QStringLiteral("20270309"));
    maskEdit->SetEditMask(QStringLiteral("9999-99-99;1;_"));   // its own mask wins
    EXPECT_EQ(maskEdit->EffectiveEditMask(), QStringLiteral("9999-99-99;1;_"));
    // The control's own mask keeps literals and turns 9999 into Qt's 0000.
    EXPECT_EQ(maskEdit->inputMask(), QStringLiteral("0000-00-00;_"));
}

// Lays the controls out as a head page and paints them, browsing and editing, into
// PNG files in the folder KV_SHOT_DIR names, for a person to look at; skipped when
// it names none.
TEST_F(DataControlsTest, ScreenshotOfTheControlsWhileBrowsingAndEditing)
{
    const QString folder = qEnvironmentVariable("KV_SHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KV_SHOT_DIR not set";
    auto* form = new QFormLayout(&window);
    form->addRow(QStringLiteral("简称"), edit);
    form->addRow(QStringLiteral("ABC等级"), combo);
    form->addRow(QString(), check);
    form->addRow(QStringLiteral("初次交易"), dateEdit);
    form->addRow(QStringLiteral("备注"), memo);
    window.resize(360, 260);
    window.show();
    // The last supplier shows the combo's placeholder code and the partly checked box.
    dataSet.Last();
    for (const char* state : {"browse", "edit"}) {
        // Compared through std::string, because comparing the two char pointers would compare
        // addresses rather than texts.
        if (state == std::string("edit"))
            dataSet.Edit();
        // A pixmap twice the window's size with a pixel ratio of 2 renders at double resolution,
        // matching the "@2x" file name.
        QPixmap shot(window.size() * 2);
        shot.setDevicePixelRatio(2);
        window.render(&shot);
        const QString file = QDir(folder).filePath(QStringLiteral("controls-%1@2x.png").arg(state));
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
    }
}

} // namespace
} // namespace kv::test
