// ShellDialogs: the shell's answer to the module's message boxes and modal forms,
// offered as the automation class "KvShell.Dialogs" (the module's dialog service
// forwards to it whenever that class is registered).
//
// Every message box is printed as "box <type> <caption> :: <text>" and every
// modal form as "modal <name> <caption>". In a scripted session a box is answered
// with the next queued answer ("answer BUTTON"), or, when none is queued, with its
// default button; it is never shown. A modal form is shown for real and the
// script plays it (its next lines act on the form: ScriptRunner::keepPlaying);
// one the script cannot play (shown while the module starts, or after the script
// ended) is answered instead: the next queued answer, or Cancel as Esc would.
// The question for a file to write is printed as "file <caption> :: <suggested
// name>" and answered with the next queued answer as the path, or, when none is
// queued, with no file, as Esc would. Without a script the real dialog is shown.
#pragma once

#include "platform/automation/Dispatch.h"

#include <QQueue>
#include <QString>
#include <functional>
#include <memory>

namespace kvshell {

class ShellDialogs : public kv::DispatchObject {
public:
    static QString progId() { return QStringLiteral("KvShell.Dialogs"); }

    explicit ShellDialogs(bool scripted);

    // Asked for every modal form of a scripted session: true when the script plays
    // it (it is shown), false when it is to be answered from the queue.
    using ModalPlayer = std::function<bool()>;
    void setModalPlayer(ModalPlayer player) { modalPlayer_ = std::move(player); }

    // Registers this object under progId() in the class factory.
    static void registerInstance(const std::shared_ptr<ShellDialogs>& dialogs);

    void queueAnswer(const QString& button) { answers_.enqueue(button); }
    bool hasQueuedAnswers() const { return !answers_.isEmpty(); }

    // The modal result a button name stands for ("OK" 1 ... "Help" 11); a number
    // stands for itself; 0 when unknown.
    static int modalResultOf(const QString& button);

private:
    kv::Variant ShowMessage(const std::vector<kv::Variant>& arguments);
    kv::Variant ExecModal(const std::vector<kv::Variant>& arguments);
    kv::Variant SaveFileName(const std::vector<kv::Variant>& arguments);

    bool scripted_;
    QQueue<QString> answers_;
    ModalPlayer modalPlayer_;
};

} // namespace kvshell
