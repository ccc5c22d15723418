// ScriptedDialogService: answers message boxes and modal forms from queues instead
// of a user, and records every request, so tests and scripted sessions can check
// what the user would have seen (type, caption, text, buttons and their captions,
// default button, font).
//
// An empty answer queue answers with the request's default button (the user
// pressing Enter); an empty modal queue answers QDialog::Rejected (the user
// pressing Escape). A queued answer is returned as given, even when the request
// did not offer that button, so a script can provoke unexpected answers.
// Installing and uninstalling is the caller's business (see ScopedDialogService).
#pragma once

#include "platform/ui/DialogService.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace kv {

struct ModalRequest {
    QString objectName;
    QString caption;
};

class ScriptedDialogService : public DialogService {
public:
    void queueAnswer(DialogButton answer) { answers_.enqueue(answer); }
    void queueModalResult(int result) { modalResults_.enqueue(result); }
    qsizetype pendingAnswers() const { return answers_.size(); }

    DialogButton showMessage(const MessageRequest& request) override;
    // Records the form and answers from the modal queue; the form is never shown.
    int execModal(QDialog& dialog) override;

    const QList<MessageRequest>& messages() const { return messages_; }
    const QList<ModalRequest>& modals() const { return modals_; }
    void clear();

private:
    QQueue<DialogButton> answers_;
    QQueue<int> modalResults_;
    QList<MessageRequest> messages_;
    QList<ModalRequest> modals_;
};

// Installs a service for the lifetime of the guard and restores the one before.
class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService& service);
    ~ScopedDialogService();
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;

private:
    DialogService* previous_;
};

} // namespace kv
