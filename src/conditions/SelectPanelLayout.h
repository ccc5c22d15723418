// SelectPanelLayout: where the range selection panel puts its children, as pure
// geometry in the panel's logical pixels (Qt scales them for high-density
// screens). The panel measures its texts and calls these on every resize and
// font change.
//
// Range layouts are relative to the range panel, list layouts to the list
// panel; the two outer functions place those panels (and the style check box)
// inside the group box.
#pragma once

#include <QRect>
#include <QSize>

namespace kv {

struct RangeLayoutInput {
    QSize area;             // the range panel's size
    int fromLabelWidth = 0;
    int toLabelWidth = 0;
    int labelHeight = 0;
    int editHeight = 24;    // lookup buttons are squares of this size
    bool showButtons = true;
};

struct RangeLayout {
    QRect fromLabel, fromEdit, fromButton;
    QRect toLabel, toEdit, toButton;
};

struct ListLayout {
    QRect list, lookupButton, deleteButton, clearButton;
};

// Square list buttons.
constexpr int ListButtonSize = 23;

// From and to on one line; both edits equally wide.
RangeLayout horizontalRangeLayout(const RangeLayoutInput& input);
// From and to on two lines, the free height split in three equal gaps.
RangeLayout verticalRangeLayout(const RangeLayoutInput& input);
// The list fills the area but for a column of buttons at its right.
ListLayout listLayout(QSize area);

// The range or list panel in a group box whose caption is `captionHeight` high.
QRect inputPanelRect(QSize box, int captionHeight);
// With the style check box: the check box, and the active panel below it.
QRect choiceCheckBoxRect(QSize checkBoxSize, int captionHeight);
QRect choicePanelRect(QSize box, const QRect& checkBox);

} // namespace kv
