// HeadPageRules: the page rules of the single-head form, as plain functions of
// the form's state, so they are decided in one place and tested by tables.
// Which head page is enabled in which mode, when a user's page change is turned
// back, where keyboard paging lands and what Enter does on a head control.
//
// It knows no widgets: the caller passes indices, visibility and flags and
// applies the answer. Pages are numbered from 0; the last page is the browse page.
#pragma once

#include <bitset>
#include <vector>

namespace kv::headpages {

using Rights = std::bitset<64>;

// Head pages 0..14 (before the browse page) follow rights element k while
// editing and stay enabled while browsing; the browse page only while browsing.
constexpr int RightsPages = 15;
// Rights element 15 + i forbids choosing head page i (1..14).
constexpr int PageBarOffset = 15;

// Enabled state of page `index` of `count` pages; pages past 14 keep `current`.
bool PageEnabled(int index, int count, const Rights& rights, bool editing, bool current);
// The head panel above the pages: element 0 held and editing.
bool HeadPanelEnabled(const Rights& rights, bool editing);

// True when a change to page `chosen` must go back to the page left.
bool RevertPageChange(int chosen, int count, const Rights& rights, bool editing, bool focusPageOne);

// Ctrl+Tab / Ctrl+PageDown (forward) and Ctrl+Shift+Tab / Ctrl+PageUp: the page
// to activate, skipping hidden pages and wrapping; -1 when no page qualifies.
int PagingTarget(int current, const std::vector<bool>& visible, bool forward, bool editing);

enum class EnterAction { LeaveToControl, Save, NextPage, NextControl, EnterAsTab };

struct EnterContext {
    bool inMemo = false;
    bool browsing = false;           // cdsMain in browse state
    bool lastHeadControl = false;
    bool pageEnding = false;         // listed, or a radio button whose group is listed
    bool inUnlistedRadioGroup = false;
};

EnterAction EnterActionFor(const EnterContext& context);

} // namespace kv::headpages
