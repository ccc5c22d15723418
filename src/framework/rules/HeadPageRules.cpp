/*
 * Each rule is a pure function of indices, rights bits and mode flags. The form asks again on each
 * state change and applies the answer. Bits 0..14 gate head pages while editing, and bits 16..29
 * refuse a change to pages 1..14.
 */
#include "framework/rules/HeadPageRules.h"

namespace kv::headpages {

// The browse-page test comes first, so a last page below 15 is never treated as a rights page.
// Example: with 5 pages, editing and bit 2 clear, pages 2 and 4 are disabled. Pages 15 and up
// return current unchanged.
bool PageEnabled(int index, int count, const Rights& rights, bool editing, bool current)
{
    const int last = count - 1;
    if (index == last)
        return !editing;
    // Browsing, the head pages stay enabled: a disabled page would grey its
    // controls, which are read-only while the data set browses anyway.
    if (index < RightsPages)
        return !editing || rights.test(std::size_t(index));
    return current;
}

bool HeadPanelEnabled(const Rights& rights, bool editing)
{
    return rights.test(0) && editing;
}

// Editing with focusPageOne always turns back a change to the browse page. Otherwise only pages
// 1..14 can be refused, in any mode: chosen 3 reverts whenever bit 18 is set.
bool RevertPageChange(int chosen, int count, const Rights& rights, bool editing, bool focusPageOne)
{
    if (editing && chosen == count - 1 && focusPageOne)
        return true;
    return chosen >= 1 && chosen < RightsPages && rights.test(std::size_t(PageBarOffset + chosen));
}

namespace {

// The next visible page from `from` in a direction, wrapping; -1 without one.
int NextVisible(int from, const std::vector<bool>& visible, bool forward)
{
    const int count = int(visible.size());
    for (int step = 1; step <= count; ++step) {
        // The double modulo keeps backward steps non-negative: from 0 with 4 pages, (0-1)%4 is -1
        // and (-1+4)%4 is 3. Since step runs up to count, `from` is tried last, so a lone visible
        // page returns itself.
        const int index = ((from + (forward ? step : -step)) % count + count) % count;
        if (visible[std::size_t(index)])
            return index;
    }
    return -1;
}

} // namespace

// While editing, backward paging from page 0 searches down from last-1 without wrapping onto the
// browse page. Forward paging that lands on the browse page goes to page 0 instead.
int PagingTarget(int current, const std::vector<bool>& visible, bool forward, bool editing)
{
    const int count = int(visible.size());
    if (count == 0)
        return -1;
    const int last = count - 1;
    if (!forward && editing && current == 0) {
        for (int index = last - 1; index >= 0; --index)
            if (visible[std::size_t(index)])
                return index;
        return -1;
    }
    const int next = NextVisible(current, visible, forward);
    if (forward && editing && next == last)
        return 0;
    return next;
}

// The first matching flag wins, so Enter in a memo or while browsing never saves or changes page.
EnterAction EnterActionFor(const EnterContext& context)
{
    if (context.inMemo || context.browsing)
        return EnterAction::LeaveToControl;
    if (context.lastHeadControl)
        return EnterAction::Save;
    if (context.pageEnding)
        return EnterAction::NextPage;
    if (context.inUnlistedRadioGroup)
        return EnterAction::NextControl;
    return EnterAction::EnterAsTab;
}

} // namespace kv::headpages
