// ModalFormHost: shows a form of the framework as a modal dialog through the
// dialog service, so that production shows it for real and tests or scripted
// sessions answer it (DialogService::execModal).
//
// The host is a dialog frame that carries the form's object name, caption, window
// flags and size; the form stands inside it for the host's lifetime and is given
// back to its owner as a window of its own (hidden) when the host goes. A form
// ends its modal showing with Finish, which works whether or not the form stands
// in a host. The host never owns or frees the form.
#pragma once

#include <QDialog>
#include <QPointer>

class TKVForm;

namespace kv {

class ModalFormHost : public QDialog {
    Q_OBJECT
public:
    explicit ModalFormHost(TKVForm& form);
    ~ModalFormHost() override;

    // Shows the form modally through the dialog service; the modal result.
    int Run();

    // Ends the modal showing of `form` with `result` (1 OK, 2 Cancel ...).
    static void Finish(TKVForm& form, int result);

private:
    QPointer<TKVForm> form_;
    QWidget* formOwner_ = nullptr;
    Qt::WindowFlags formFlags_;
};

} // namespace kv
