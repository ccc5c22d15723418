// QtDialogService: the production dialog service. A message request becomes a
// real QMessageBox: the type chooses the icon, every offered button is added with
// its caption (the request's own caption, else the toolkit's), the default button
// is marked and the box uses the requested font. Modal forms run QDialog::exec;
// a file name is asked with the toolkit's save-file dialog.
//
// It blocks in a nested event loop like any modal dialog, so it is never used by
// tests; they install a ScriptedDialogService instead.
#pragma once

#include "platform/ui/DialogService.h"

namespace kv {

class QtDialogService : public DialogService {
public:
    DialogButton showMessage(const MessageRequest& request) override;
    int execModal(QDialog& dialog) override;
    QString askSaveFileName(const SaveFileRequest& request) override;
};

} // namespace kv
