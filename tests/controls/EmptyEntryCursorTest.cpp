// Digits typed into an empty masked edit all arrive, however the user got there:
// a click right of the mask or a Tab into the edit puts the cursor at the first
// position, also when the mask and the text come with the focus (a range panel
// puts its date mask on its edits on entry). A value already typed keeps the cursor where it is clicked.
#include "ControlsFixture.h"

#include "controls/TYenMaskEdit.h"
#include "controls/TwwDBComboDlg.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace kv::test {
namespace {

const QString DateMask = QStringLiteral("9999/99/99;1; ");

class EmptyEntryCursorTest;

struct EntryCase {
    const char* name;
    // Builds the edit in the window and brings the focus to it as the user would.
    std::function<QLineEdit*(EmptyEntryCursorTest&)> enter;
    const char* shown;   // what the edit shows after "20240102" was typed
};

void PrintTo(const EntryCase& entry, std::ostream* out)
{
    *out << entry.name;
}

class EmptyEntryCursorTest : public ControlsFixture, public ::testing::WithParamInterface<EntryCase> {
public:
    using ControlsFixture::dataSet;
    using ControlsFixture::source;
    using ControlsFixture::window;

    void SetUp() override
    {
        ControlsFixture::SetUp();
        layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // A click on the right end of the edit, beyond what the mask shows.
    static void clickRightOfTheMask(QLineEdit* edit)
    {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    }

    QVBoxLayout* layout = nullptr;
    QLineEdit* before = new QLineEdit(&window);
};

TEST_P(EmptyEntryCursorTest, TypedDigitsAllArrive)
{
    QLineEdit* edit = GetParam().enter(*this);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, "20240102");
    EXPECT_EQ(edit->displayText(), QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayIn, EmptyEntryCursorTest,
    ::testing::Values(
        EntryCase{"ClickIntoAMaskEdit",
                  [](EmptyEntryCursorTest& test) -> QLineEdit* {
                      auto* edit = new TYenMaskEdit(&test.window);
                      test.layout->addWidget(edit);
                      edit->SetEditMask(DateMask);
                      edit->show();
                      EmptyEntryCursorTest::clickRightOfTheMask(edit);
                      return edit;
                  },
                  "2024/01/02"},
        EntryCase{"TabIntoAMaskEditThatTakesItsMaskAndTextOnEntry",
                  [](EmptyEntryCursorTest& test) -> QLineEdit* {
                      auto* edit = new TYenMaskEdit(&test.window);
                      test.layout->addWidget(edit);
                      // As a range panel puts its date mask on its edits when the focus arrives.
                      edit->OnEnter = [edit](QObject*) {
                          edit->SetEditMask(DateMask);
                          edit->SetText(QString());
                      };
                      edit->show();
                      test.before->setFocus(Qt::OtherFocusReason);
                      QTest::keyClick(test.before, Qt::Key_Tab);
                      return edit;
                  },
                  "2024/01/02"},
        EntryCase{"ClickIntoADateEditOfARecordBeingEdited",
                  [](EmptyEntryCursorTest& test) -> QLineEdit* {
                      auto* edit = new TwwDBComboDlg(&test.window);
                      test.layout->addWidget(edit);
                      edit->SetEditMask(DateMask);
                      edit->SetDataSource(&test.source);
                      edit->SetDataField(QStringLiteral("MA022"));
                      edit->show();
                      test.dataSet.Next();   // the second supplier has no date yet
                      test.dataSet.Edit();
                      EmptyEntryCursorTest::clickRightOfTheMask(edit);
                      return edit;
                  },
                  "2024/01/02"},
        EntryCase{"ClickIntoAMaskEditHoldingADate",
                  [](EmptyEntryCursorTest& test) -> QLineEdit* {
                      auto* edit = new TYenMaskEdit(&test.window);
                      test.layout->addWidget(edit);
                      edit->SetEditMask(DateMask);
                      edit->setText(QStringLiteral("2023/12/3"));
                      edit->show();
                      EmptyEntryCursorTest::clickRightOfTheMask(edit);
                      return edit;
                  },
                  // The cursor stays at the end, where the click put it: nothing more fits.
                  "2023/12/3 "}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kv::test
