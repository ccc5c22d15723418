/*
 * Tests the rules of a form with head pages and a last browse page: which pages are enabled for a
 * rights bitset and mode, when the head panel is enabled, which page changes are turned back,
 * where the paging keys land, and what Enter does. Rights are built from element numbers by
 * rightsOf. Each parameterised suite checks one table of case rows against one call.
 */
#include "framework/rules/HeadPageRules.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace hp = kv::headpages;

namespace {

// Sets one bit per listed element number, so rightsOf({}) gives a bitset with no rights and
// rightsOf({0, 1, 2}) sets the first three.
hp::Rights rightsOf(std::initializer_list<int> elements)
{
    hp::Rights rights;
    for (int element : elements)
        rights.set(std::size_t(element));
    return rights;
}

// index is the page asked about, count the number of pages (the last being the browse page),
// editing the form's mode, and current whether that page is the one shown.
struct EnabledCase {
    const char* name;
    int index;
    int count;
    hp::Rights rights;
    bool editing;
    bool current;
    bool expected;
};

// Gets its rows from INSTANTIATE_TEST_SUITE_P below; each row gives one PageEnabled call and its
// expected answer.
class PageEnabledTest : public testing::TestWithParam<EnabledCase> {};

TEST_P(PageEnabledTest, FollowsRightsAndMode)
{
    const EnabledCase& row = GetParam();
    EXPECT_EQ(hp::PageEnabled(row.index, row.count, row.rights, row.editing, row.current), row.expected);
}

// In the rows, page 0 needs element 0 while editing, and page 1 is disabled with only element 0.
// While browsing, head and browse pages are enabled with no rights at all. The browse page is
// disabled while editing even with every right. Page 14 follows element 14. Page 15 with no rights
// stays enabled when it is current, and page 16 stays disabled though element 16 is set.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageEnabledTest,
    testing::Values(EnabledCase{"HeadPageEditingWithRight", 0, 3, rightsOf({0}), true, false, true},
                    EnabledCase{"HeadPageEditingWithoutRight", 1, 3, rightsOf({0}), true, true, false},
                    EnabledCase{"HeadPageBrowsing", 1, 3, rightsOf({}), false, false, true},
                    EnabledCase{"BrowsePageBrowsing", 2, 3, rightsOf({}), false, false, true},
                    EnabledCase{"BrowsePageEditing", 2, 3, rightsOf({0, 1, 2}), true, true, false},
                    EnabledCase{"Page14EditingWithRight", 14, 20, rightsOf({14}), true, false, true},
                    EnabledCase{"Page15KeepsItsState", 15, 20, rightsOf({}), true, true, true},
                    EnabledCase{"Page16KeepsDisabled", 16, 20, rightsOf({16}), true, false, false}),
    kvtest::RowName());

// Checks three cases: enabled with element 0 while editing, disabled with element 0 while
// browsing, and disabled with only element 1 while editing.
TEST(HeadPanelTest, NeedsElementZeroWhileEditing)
{
    EXPECT_TRUE(hp::HeadPanelEnabled(rightsOf({0}), true));
    EXPECT_FALSE(hp::HeadPanelEnabled(rightsOf({0}), false));
    EXPECT_FALSE(hp::HeadPanelEnabled(rightsOf({1}), true));
}

// chosen is the page the user moved to; expected tells whether that change must be turned back.
struct RevertCase {
    const char* name;
    int chosen;
    hp::Rights rights;
    bool editing;
    bool focusPageOne;
    bool expected;
};

class RevertPageChangeTest : public testing::TestWithParam<RevertCase> {};

TEST_P(RevertPageChangeTest, TurnsBackForbiddenChanges)
{
    const RevertCase& row = GetParam();
    // Every case has 4 pages, so page 3 is the browse page.
    EXPECT_EQ(hp::RevertPageChange(row.chosen, 4, row.rights, row.editing, row.focusPageOne), row.expected);
}

// Going to the browse page while editing is turned back when focusPageOne is set and allowed when
// it is not. Element 16 bars page 1 and element 17 bars page 2, while editing or browsing. Element
// 16 does not bar page 2, and element 15 does not bar page 0.
INSTANTIATE_TEST_SUITE_P(
    Changes, RevertPageChangeTest,
    testing::Values(RevertCase{"BrowsePageWhileEditingWithFocusPageOne", 3, rightsOf({}), true, true, true},
                    RevertCase{"BrowsePageWhileEditingWithoutFocusPageOne", 3, rightsOf({}), true, false, false},
                    RevertCase{"BrowsePageWhileBrowsing", 3, rightsOf({}), false, true, false},
                    RevertCase{"PageOneBarred", 1, rightsOf({16}), false, false, true},
                    RevertCase{"PageTwoBarredWhileEditing", 2, rightsOf({17}), true, false, true},
                    RevertCase{"PageTwoNotBarred", 2, rightsOf({16}), false, false, false},
                    RevertCase{"PageZeroNeverBarred", 0, rightsOf({15}), false, false, false}),
    kvtest::RowName());

// visible has one flag per page, and forward chooses the next key over the prior key. An expected
// value of -1 means there is no page to go to.
struct PagingCase {
    const char* name;
    int current;
    std::vector<bool> visible;
    bool forward;
    bool editing;
    int expected;
};

class PagingTargetTest : public testing::TestWithParam<PagingCase> {};

TEST_P(PagingTargetTest, LandsOnTheRightPage)
{
    const PagingCase& row = GetParam();
    // While editing, the browse page is skipped in both directions. Next from page 2 wraps to page
    // 0, and prior from page 0 lands on the last visible head page, which is page 1 when page 2 is
    // hidden. While browsing, both keys reach the browse page and wrap around it. An empty
    // visibility list gives -1.
    EXPECT_EQ(hp::PagingTarget(row.current, row.visible, row.forward, row.editing), row.expected);
}

// Pages: head 0, user-defined 1 (often hidden), head 2, browse last.
INSTANTIATE_TEST_SUITE_P(
    Keys, PagingTargetTest,
    testing::Values(PagingCase{"NextSkipsHiddenPage", 0, {true, false, true, true}, true, false, 2},
                    PagingCase{"NextFromBrowseWraps", 3, {true, false, true, true}, true, false, 0},
                    PagingCase{"NextToBrowseWhileEditingGoesToFirst", 2, {true, false, true, true}, true, true, 0},
                    PagingCase{"NextToBrowseWhileBrowsing", 2, {true, false, true, true}, true, false, 3},
                    PagingCase{"PriorFromFirstWhileEditingTakesLastHeadPage", 0, {true, true, false, true}, false,
                               true, 1},
                    PagingCase{"PriorFromFirstWhileBrowsingWraps", 0, {true, true, false, true}, false, false, 3},
                    PagingCase{"PriorSkipsHiddenPage", 2, {true, false, true, true}, false, false, 0},
                    PagingCase{"OnlyOnePageStays", 0, {true}, true, false, 0},
                    PagingCase{"NoPages", 0, {}, true, false, -1}),
    kvtest::RowName());

// Each row fills the EnterContext flags by position, and its name tells which situation the set
// flag stands for. With no flag set, Enter acts as Tab.
struct EnterCase {
    const char* name;
    hp::EnterContext context;
    hp::EnterAction expected;
};

class EnterActionTest : public testing::TestWithParam<EnterCase> {};

TEST_P(EnterActionTest, ChoosesTheAction)
{
    EXPECT_EQ(hp::EnterActionFor(GetParam().context), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Enter, EnterActionTest,
    testing::Values(EnterCase{"MemoKeepsEnter", {true, false, true, true, false}, hp::EnterAction::LeaveToControl},
                    EnterCase{"BrowsingLeavesEnter", {false, true, true, false, false}, hp::EnterAction::LeaveToControl},
                    EnterCase{"LastHeadControlSaves", {false, false, true, true, false}, hp::EnterAction::Save},
                    EnterCase{"PageEndingMovesPage", {false, false, false, true, false}, hp::EnterAction::NextPage},
                    EnterCase{"UnlistedRadioGroupNextControl", {false, false, false, false, true},
                              hp::EnterAction::NextControl},
                    EnterCase{"ElsewhereEnterAsTab", {false, false, false, false, false},
                              hp::EnterAction::EnterAsTab}),
    kvtest::RowName());

} // namespace
