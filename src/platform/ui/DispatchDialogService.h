// DispatchDialogService: forwards message boxes and modal forms to the host's
// automation object "KvShell.Dialogs", for a host that answers dialogs itself
// (the reference shell, which prints each box and answers from its script).
//
// The object is created through the class factory for every request, so a host
// may replace its registration at any time. Its members:
//   "ShowMessage"(type name, caption, text, array of button names,
//                 default button name) -> name of the button pressed
//   "ExecModal"(dialog objectName, dialog caption) -> modal result, or Empty
// An Empty answer means the host leaves the dialog to us: it is shown for real.
// An answer that names no button raises AutomationError.
#pragma once

#include "platform/ui/DialogService.h"

#include <QString>

namespace kv {

class DispatchDialogService : public DialogService {
public:
    static QString progId() { return QStringLiteral("KvShell.Dialogs"); }

    DialogButton showMessage(const MessageRequest& request) override;
    int execModal(QDialog& dialog) override;
};

} // namespace kv
