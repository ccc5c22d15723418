/*
 * Computes where the range selection panel's children go, using only integer arithmetic on sizes
 * the caller measured and never touching a widget. The two range functions place labels, edits and
 * optional square lookup buttons inside the range panel. listLayout places the list and its button
 * column. The last three functions place the active panel and the style check box inside the group
 * box. Each result depends only on its inputs, so recomputing on every resize gives matching
 * rectangles.
 */
#include "conditions/SelectPanelLayout.h"

#include <algorithm>

namespace kv {

namespace {

constexpr int Margin = 2;

// Integer division drops the odd pixel below the child, so area 30 with height 13 gives top 8. A
// child taller than the area gets a negative top.
int centredTop(int areaHeight, int height)
{
    return (areaHeight - height) / 2;
}

} // namespace

RangeLayout horizontalRangeLayout(const RangeLayoutInput& input)
{
    // Buttons are squares as tall as the edits, and a zero here removes them from the width sum
    // below.
    const int button = input.showButtons ? input.editHeight : 0;
    // The spacing the positions below use: 2 + 1 + 2 + 2 + 2 + 2 with buttons,
    // 2 + 1 + 4 + 2 without, so the to button ends inside the panel.
    const int spacing = input.showButtons ? 11 : 9;
    // Example with buttons, width 300, labels 30 and 20, edit height 24: free = 300 - 30 - 20 - 48
    // - 11 = 191, so each edit is 95 wide. The from edit starts at 33, the from button at 130, the
    // to label at 156, the to edit at 178 and the to button at 275, ending at 299.
    const int free = input.area.width() - input.fromLabelWidth - input.toLabelWidth - 2 * button - spacing;
    // An odd free width loses one pixel. A negative one gives zero-width edits, while the labels
    // keep their full widths.
    const int editWidth = std::max(0, free / 2);
    const int labelTop = centredTop(input.area.height(), input.labelHeight);
    const int editTop = centredTop(input.area.height(), input.editHeight);

    RangeLayout layout;
    layout.fromLabel = QRect(Margin, labelTop, input.fromLabelWidth, input.labelHeight);
    layout.fromEdit = QRect(layout.fromLabel.x() + input.fromLabelWidth + 1, editTop, editWidth, input.editHeight);
    const int afterFromEdit = layout.fromEdit.x() + editWidth;
    int toLabelLeft = afterFromEdit + 4;
    if (input.showButtons) {
        layout.fromButton = QRect(afterFromEdit + 2, editTop, button, button);
        toLabelLeft = layout.fromButton.x() + button + 2;
    }
    layout.toLabel = QRect(toLabelLeft, labelTop, input.toLabelWidth, input.labelHeight);
    layout.toEdit = QRect(toLabelLeft + input.toLabelWidth + 2, editTop, editWidth, input.editHeight);
    if (input.showButtons)
        layout.toButton = QRect(layout.toEdit.x() + editWidth + 2, editTop, button, button);
    return layout;
}

RangeLayout verticalRangeLayout(const RangeLayoutInput& input)
{
    const int button = input.showButtons ? input.editHeight : 0;
    // The leftover height is split into three gaps: above the from row, between the rows and
    // below, where any rounding remainder also goes. Height 80 with 24-high edits gives gap 10,
    // the from row at 10 and the to row at 44.
    const int gap = std::max(0, (input.area.height() - 2 * input.editHeight) / 3);
    const int fromTop = gap;
    const int toTop = 2 * gap + input.editHeight;
    const int labelOffset = (input.editHeight - input.labelHeight) / 2;
    // Both edits start after the from label's width, so the two edits line up whatever the to
    // label's width is.
    const int editLeft = Margin + input.fromLabelWidth + 2;
    const int buttonRoom = input.showButtons ? button + 1 : 0;
    // Example: width 200, from label 40, buttons on: editLeft 44, editWidth 200 - 44 - 25 - 2 =
    // 129, so each button spans x 174 to 198 and leaves the two-pixel margin.
    const int editWidth = std::max(0, input.area.width() - editLeft - buttonRoom - Margin);

    RangeLayout layout;
    layout.fromLabel = QRect(Margin, fromTop + labelOffset, input.fromLabelWidth, input.labelHeight);
    layout.toLabel = QRect(Margin, toTop + labelOffset, input.toLabelWidth, input.labelHeight);
    layout.fromEdit = QRect(editLeft, fromTop, editWidth, input.editHeight);
    layout.toEdit = QRect(editLeft, toTop, editWidth, input.editHeight);
    if (input.showButtons) {
        layout.fromButton = QRect(layout.fromEdit.x() + editWidth + 1, fromTop, button, button);
        layout.toButton = QRect(layout.toEdit.x() + editWidth + 1, toTop, button, button);
    }
    return layout;
}

ListLayout listLayout(QSize area)
{
    ListLayout layout;
    // Three pixels are reserved beside the button column: two between list and buttons and one at
    // the right edge. Width 200 gives a 174-wide list with buttons at x 176 to 198.
    const int listWidth = std::max(0, area.width() - ListButtonSize - 3);
    layout.list = QRect(0, 0, listWidth, area.height());
    const int buttonLeft = listWidth + 2;
    // The three buttons stack without gaps at y 0, 23 and 46, whatever the area's height.
    layout.lookupButton = QRect(buttonLeft, 0, ListButtonSize, ListButtonSize);
    layout.deleteButton = QRect(buttonLeft, ListButtonSize, ListButtonSize, ListButtonSize);
    layout.clearButton = QRect(buttonLeft, 2 * ListButtonSize, ListButtonSize, ListButtonSize);
    return layout;
}

QRect inputPanelRect(QSize box, int captionHeight)
{
    const int top = captionHeight + 3;
    return QRect(Margin, top, std::max(0, box.width() - 2 * Margin), std::max(0, box.height() - top - Margin));
}

QRect choiceCheckBoxRect(QSize checkBoxSize, int captionHeight)
{
    return QRect(QPoint(16, captionHeight + 1), checkBoxSize);
}

QRect choicePanelRect(QSize box, const QRect& checkBox)
{
    // QRect::bottom() is top + height - 1, so the real gap is three pixels: a check box at y 15
    // that is 17 high has bottom 31, and the panel starts at 33.
    const int top = checkBox.bottom() + 2;
    return QRect(Margin, top, std::max(0, box.width() - 2 * Margin), std::max(0, box.height() - top - Margin));
}

} // namespace kv
