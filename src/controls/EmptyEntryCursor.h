// EmptyEntryCursor: where the cursor of a masked edit goes while nothing is typed
// in it.
//
// A masked edit takes typed characters from the cursor on. A cursor behind the
// last blank (a click right of the mask, the mask or text set after the focus
// arrived) would drop everything typed, so an edit with nothing typed puts its
// cursor at its first position; an edit holding a value leaves the cursor where
// the user put it. Free functions on QLineEdit; GUI thread only.
#pragma once

class QLineEdit;

namespace kv {

// True when the edit shows no letter or digit: nothing but its mask's literals
// and blanks.
bool HoldsNothingTyped(const QLineEdit& edit);
// Puts the cursor at the first position when nothing is typed in the edit.
void PlaceCursorInEmptyEntry(QLineEdit& edit);

} // namespace kv
