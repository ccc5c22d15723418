/*
 * Decides focus questions for forms and dialogs; both lookups treat a widget that is, or stands
 * inside, a QAbstractItemView as part of a grid.
 */
#include "framework/forms/FocusRules.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kv {

bool isGridOrInGrid(const QWidget* widget)
{
    // Walks up through the parents, so a null widget, or a chain with no item view, answers false.
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(widget))
            return true;
    return false;
}

bool focusIfPossible(QWidget* control)
{
    // Only the parent chain is checked, so a grid itself may take the focus but an editor inside
    // one may not.
    if (!control || isGridOrInGrid(control->parentWidget()) || !control->isEnabled() || !control->isVisible()
        || control->focusPolicy() == Qt::NoFocus)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool enterMovesFocusFrom(const QWidget* control)
{
    return control && !isGridOrInGrid(control) && !qobject_cast<const QPlainTextEdit*>(control)
        && !qobject_cast<const QTextEdit*>(control);
}

} // namespace kv
