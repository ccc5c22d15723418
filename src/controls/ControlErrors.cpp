/*
 * Shows a data control's exception in an error box titled with the control's window title; a
 * silent abort shows nothing.
 */
#include "controls/ControlErrors.h"

#include "platform/dataset/SilentAbort.h"
#include "platform/ui/DialogService.h"

#include <QWidget>

namespace kv {

void ShowControlError(const QWidget& control, const std::exception& error)
{
    if (dynamic_cast<const SilentAbort*>(&error))
        return;
    DialogService::showText(DialogType::Error, control.window()->windowTitle(), QString::fromUtf8(error.what()));
}

} // namespace kv
