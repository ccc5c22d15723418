// ControlErrors: how a data control tells the user that its data set refused
// what the user did (a value the field does not take, a record that cannot be
// left), in an error box captioned with the control's window title.
//
// The silent abort is no error to show: a field or record validation raises it
// after its own message, so the control shows nothing more. GUI thread only.
#pragma once

#include <exception>

class QWidget;

namespace kv {

void ShowControlError(const QWidget& control, const std::exception& error);

} // namespace kv
