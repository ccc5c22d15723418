// The lookup window at the keyboard (offscreen): filtering as the user types,
// moving with the arrows, Enter to pick, Esc to cancel, ticking rows for a list.
#include "shell/services/LookUpWindow.h"
#include "support/RowNames.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Five rows in code order, so chosenRows reports EUR as 0 through USD as 4.
kvshell::LookUpTable currencies()
{
    kvshell::LookUpTable table{QStringLiteral("币种"), {QStringLiteral("币种"), QStringLiteral("名称")}, {}};
    for (const auto& row : {std::pair{"EUR", "欧元"}, {"HKD", "港币"}, {"JPY", "日元"}, {"RMB", "人民币"}, {"USD", "美元"}})
        table.rows.push_back({kv::Variant(row.first), kv::Variant(row.second)});
    return table;
}

// Keys: "text:XX" types XX into the filter; otherwise a key sequence ("Down", "Ctrl+Space").
struct KeyboardCase {
    const char* name;
    kvshell::LookUpWindow::Choice choice;
    std::vector<const char*> keys;
    bool accepted;
    // Source-row indexes, compared only when the window was accepted.
    std::vector<int> chosen;
};

class LookUpWindowKeyboardTest : public testing::TestWithParam<KeyboardCase> {};

TEST_P(LookUpWindowKeyboardTest, KeysPickOrCancel)
{
    const KeyboardCase& testCase = GetParam();
    kvshell::LookUpWindow window(currencies(), testCase.choice);
    window.show();
    QApplication::setActiveWindow(&window);
    auto* filter = window.findChild<QLineEdit*>(QStringLiteral("edFilter"));
    ASSERT_NE(filter, nullptr);
    for (const char* key : testCase.keys) {
        const QString text = QString::fromUtf8(key);
        if (text.startsWith(QLatin1String("text:"))) {
            // The five-character "text:" prefix is stripped and the rest is typed into the filter.
            QTest::keyClicks(filter, text.mid(5));
            continue;
        }
        const QKeySequence sequence(text);
        // Only the sequence's first key is sent, e.g. "Ctrl+Space" becomes Key_Space with Ctrl
        // held.
        QTest::keyClick(filter, Qt::Key(sequence[0].key()), sequence[0].keyboardModifiers());
    }
    // No exec is running, so result() is read; a window that is not Accepted may be cancelled or
    // still open.
    EXPECT_EQ(window.result() == QDialog::Accepted, testCase.accepted);
    if (testCase.accepted) {
        EXPECT_EQ(window.chosenRows(), testCase.chosen);
    }
}

using Choice = kvshell::LookUpWindow::Choice;

// Worked cases: Down, Down, Up, Down, Down from row 0 ends on 3 (RMB); "text:us" leaves only USD
// (4), so the filter ignores case; "text:D" shows HKD and USD, and Down reaches USD. Ctrl+Space
// toggles the tick on the current row, and with no ticks Return takes the current row.
INSTANTIATE_TEST_SUITE_P(Keys, LookUpWindowKeyboardTest, testing::Values(
    KeyboardCase{"EnterPicksTheFirstRow", Choice::One, {"Return"}, true, {0}},
    KeyboardCase{"ArrowsMoveTheCurrentRow", Choice::One, {"Down", "Down", "Up", "Down", "Down", "Enter"}, true, {3}},
    KeyboardCase{"PageDownStopsAtTheLastRow", Choice::One, {"PgDown", "Return"}, true, {4}},
    KeyboardCase{"FilterAsYouType", Choice::One, {"text:us", "Return"}, true, {4}},
    KeyboardCase{"FilterNarrowsThenArrowsMove", Choice::One, {"text:D", "Down", "Return"}, true, {4}},
    KeyboardCase{"EnterWithNothingShownStaysOpen", Choice::One, {"text:XYZ", "Return"}, false, {}},
    KeyboardCase{"EscapeCancels", Choice::One, {"Down", "Escape"}, false, {}},
    KeyboardCase{"ListTicksRows", Choice::List, {"Ctrl+Space", "Down", "Down", "Ctrl+Space", "Return"}, true, {0, 2}},
    KeyboardCase{"ListUntickAgain", Choice::List, {"Ctrl+Space", "Ctrl+Space", "Down", "Return"}, true, {1}},
    KeyboardCase{"ListWithoutTicksTakesTheCurrentRow", Choice::List, {"Down", "Return"}, true, {1}},
    KeyboardCase{"ArrowsDoNotTickInAList", Choice::List, {"Ctrl+Space", "Down", "Down", "Down", "Return"}, true, {0}}));

// When typed text is accepted and no row matches, Return accepts with no chosen rows and keeps the
// text.
TEST(LookUpWindow, TypedTextIsPickedWhenAllowedAndNothingIsShown)
{
    kvshell::LookUpWindow window(currencies(), Choice::One);
    window.setAcceptsTypedText(true);
    window.show();
    auto* filter = window.findChild<QLineEdit*>(QStringLiteral("edFilter"));
    QTest::keyClicks(filter, QStringLiteral("free text"));
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.chosenRows().empty());
    EXPECT_EQ(window.typedText(), QStringLiteral("free text"));
}

TEST(LookUpWindow, ScriptPicksShownRowsByNumber)
{
    kvshell::LookUpWindow window(currencies(), Choice::List);
    window.setFilterText(QStringLiteral("元"));   // shows 欧元, 日元, 美元
    ASSERT_EQ(window.visibleRowCount(), 3);
    // Script picks count from 1 over the shown rows: 4 exceeds the three shown and is refused
    // without accepting. {3, 1} maps to 美元 (4) and 欧元 (0), reported in source order {0, 4} rather
    // than pick order.
    EXPECT_FALSE(window.pickVisibleRows({4}));
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.pickVisibleRows({3, 1}));
    EXPECT_EQ(window.chosenRows(), (std::vector<int>{0, 4}));
}

} // namespace
