/*
 * Decides that a masked edit holds nothing typed when its text has no letter or digit, and then
 * moves the edit's cursor to the start.
 */
#include "controls/EmptyEntryCursor.h"

#include <QLineEdit>
#include <algorithm>

namespace kv {

bool HoldsNothingTyped(const QLineEdit& edit)
{
    const QString text = edit.text();
    return std::none_of(text.begin(), text.end(), [](QChar character) { return character.isLetterOrNumber(); });
}

void PlaceCursorInEmptyEntry(QLineEdit& edit)
{
    if (!edit.inputMask().isEmpty() && HoldsNothingTyped(edit))
        edit.setCursorPosition(0);
}

} // namespace kv
