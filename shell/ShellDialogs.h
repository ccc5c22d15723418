// ShellDialogs: the shell's answer to the module's message boxes and modal forms,
// offered as the automation class "KvShell.Dialogs" (the module's dialog service
// forwards to it whenever that class is registered).
//
// Every message box is printed as "box <type> <caption> :: <text>" and every
// modal form as "modal <name> <caption>". In a scripted session the answer is the
// next queued one ("answer BUTTON"), or, when none is queued, the box's default
// button (a modal form: Cancel). Without a script the real dialog is shown.
#pragma once

#include "platform/automation/Dispatch.h"

#include <QQueue>
#include <QString>
#include <memory>

namespace kvshell {

class ShellDialogs : public kv::DispatchObject {
public:
    static QString progId() { return QStringLiteral("KvShell.Dialogs"); }

    explicit ShellDialogs(bool scripted);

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

    bool scripted_;
    QQueue<QString> answers_;
};

} // namespace kvshell
