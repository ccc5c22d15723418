// The radio group: items in columns, the index a form sets, and the picks a user
// makes, which alone fire the click.
#include "controls/TRadioGroup.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fixture's group starts with two items; OnClick records the index at the moment of each click
// and checks that the group itself is the sender.
struct RadioGroup : ::testing::Test {
    RadioGroup()
    {
        group.setTitle(QStringLiteral("日期选择"));
        group.SetItems({QStringLiteral("预计开工"), QStringLiteral("预计完工")});
        group.OnClick = [this](QObject* sender) {
            EXPECT_EQ(sender, &group);
            clicks.append(group.ItemIndex());
        };
        group.show();
    }

    QPoint cellOf(int index) const
    {
        // Relies on the group laying its buttons out in a QGridLayout; the item's place is
        // returned as (column, row) to match the expected cells.
        auto* layout = qobject_cast<QGridLayout*>(group.layout());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(layout->indexOf(group.Button(index)), &row, &column, &rowSpan, &columnSpan);
        return {column, row};
    }

    TRadioGroup group;
    QList<int> clicks;
};

TEST_F(RadioGroup, StartsWithNothingChecked)
{
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_FALSE(group.Button(0)->isChecked());
    EXPECT_FALSE(group.Button(1)->isChecked());
    EXPECT_EQ(group.Button(2), nullptr);
    EXPECT_EQ(group.property("ItemIndex").toInt(), -1);
}

TEST_F(RadioGroup, FillsColumnByColumn)
{
    group.SetItems({"a", "b", "c", "d", "e"});
    struct Case {
        int columns;
        QList<QPoint> cells;   // (column, row) of each item
    };
    const Case cases[] = {
        {1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {2, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        {3, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {40, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
    };
    for (const Case& c : cases) {
        // Items fill a column before the next one: five items in two columns take three rows, so
        // item 3 opens column 1 at row 0.
        group.SetColumns(c.columns);
        for (int index = 0; index < 5; ++index)
            EXPECT_EQ(cellOf(index), c.cells.at(index)) << c.columns << " columns, item " << index;
    }
    // A count of 40 is cut to MaxColumns, and 0 is raised to 1.
    EXPECT_EQ(group.Columns(), TRadioGroup::MaxColumns);
    group.SetColumns(0);
    EXPECT_EQ(group.Columns(), 1);
}

TEST_F(RadioGroup, SettingTheIndexChecksItsButtonWithoutAClick)
{
    QSignalSpy changes(&group, &TRadioGroup::itemIndexChanged);
    QSignalSpy picks(&group, &TRadioGroup::clicked);
    struct Case {
        int set;
        int expected;
    };
    // Out-of-range values, 2 and -5, give -1 with no button checked; each of the five sets changes
    // the index, hence five change signals and no clicks.
    const Case cases[] = {{1, 1}, {0, 0}, {2, -1}, {1, 1}, {-5, -1}};
    for (const Case& c : cases) {
        group.setItemIndex(c.set);
        EXPECT_EQ(group.ItemIndex(), c.expected) << "set " << c.set;
        for (int index = 0; index < 2; ++index)
            EXPECT_EQ(group.Button(index)->isChecked(), index == c.expected) << "set " << c.set;
    }
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(picks.count(), 0);
    EXPECT_TRUE(clicks.isEmpty());
    // setProperty returns true only for a declared Qt property, so this proves ItemIndex is one,
    // and writing it checks the button.
    EXPECT_TRUE(group.setProperty("ItemIndex", 0));
    EXPECT_TRUE(group.Button(0)->isChecked());
}

TEST_F(RadioGroup, AUsersPickFiresTheClickOncePerChange)
{
    QSignalSpy picks(&group, &TRadioGroup::clicked);
    // A real mouse click and a programmatic click both count as user picks.
    QTest::mouseClick(group.Button(1), Qt::LeftButton);
    group.Button(1)->click();   // the checked item again: no change, no click
    group.Button(0)->click();
    EXPECT_EQ(clicks, (QList<int>{1, 0}));
    ASSERT_EQ(picks.count(), 2);
    // The first click signal carries the index picked, 1.
    EXPECT_EQ(picks.at(0).at(0).toInt(), 1);
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_FALSE(group.Button(1)->isChecked());
}

TEST_F(RadioGroup, NewItemsKeepAnIndexThatStillNamesAnItem)
{
    group.setItemIndex(1);
    group.SetItems({"x", "y", "z"});
    // An index that still names an item survives new items unchanged.
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_TRUE(group.Button(1)->isChecked());
    group.SetItems({"only"});
    // With a single item, index 1 becomes 0; with no items it becomes -1, and none of these
    // changes fires a click.
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_TRUE(group.Button(0)->isChecked());
    group.SetItems({});
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(group.Button(0), nullptr);
    EXPECT_TRUE(clicks.isEmpty());
}

} // namespace
