/*
 * Turns a lookup-button click into the same request the F2 key sends: it moves the focus to the
 * edit, then asks the form that should answer.
 */
#include "controls/ControlLookupRequest.h"

#include "platform/ui/LookupRequestEvent.h"

#include <QWidget>

namespace kv {

namespace {

bool canTakeFocus(const QWidget* control)
{
    return control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus;
}

} // namespace

QWidget* ownerFormOf(QWidget* control)
{
    if (!control)
        return nullptr;
    // The forms live above this library, so they are recognised by class name.
    for (QWidget* widget = control->parentWidget(); widget; widget = widget->parentWidget())
        if (widget->inherits("TKVForm"))
            return widget;
    return control->window();
}

bool requestLookupFor(QWidget* control)
{
    if (!control || !control->isEnabled())
        return false;
    if (canTakeFocus(control))
        control->setFocus(Qt::OtherFocusReason);
    // An edit that could not take the focus (hidden, or refusing focus) asks nothing, so the
    // request only ever comes from the focused edit.
    if (!control->hasFocus())
        return false;
    return sendLookupRequest(ownerFormOf(control), int(LookupMessage::F2Key), control);
}

} // namespace kv
