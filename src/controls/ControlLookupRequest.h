// What a lookup button does when it is clicked for its edit: the same as the F2
// key typed in that edit. The edit takes the focus when it can; only an edit that
// then has the focus asks its owner form for a lookup, with the lookup-request
// message 0x40A (LookupRequestEvent) sent synchronously. A missing or disabled
// edit does nothing.
//
// The owner form is the nearest ancestor that is a form of the framework (a form
// may stand inside a host window, such as a modal dialog frame), else the edit's
// top-level window.
#pragma once

class QWidget;

namespace kv {

// Runs the button action for `control`; true when the form took the request.
bool requestLookupFor(QWidget* control);
// The form that answers lookup requests for `control`; null for no control.
QWidget* ownerFormOf(QWidget* control);

} // namespace kv
