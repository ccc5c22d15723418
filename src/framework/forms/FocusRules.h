// FocusRules: the focus rules that every form and dialog of the framework shares.
//
// A lookup key gives the focus back to its control only when the control can take
// it (enabled, visible, focusable, and not a cell editor inside a grid). Enter
// moves the focus to the next control except in grids and multi-line editors,
// where it keeps its own meaning. Moving the focus is the form's business; these
// functions only decide.
#pragma once

class QWidget;

namespace kv {

bool isGridOrInGrid(const QWidget* widget);
// Focuses `control` when it can take the focus; false when it cannot.
bool focusIfPossible(QWidget* control);
// True when Enter in `control` moves the focus on (and is swallowed).
bool enterMovesFocusFrom(const QWidget* control);

} // namespace kv
