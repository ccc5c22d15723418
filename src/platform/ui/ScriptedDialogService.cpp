/*
 * Answers each dialog request from its queue after recording the request, so a request is on
 * record even when no answer was queued. ScopedDialogService swaps the process-wide service in for
 * a scope and puts the previous one back.
 */
#include "platform/ui/ScriptedDialogService.h"

#include <QDialog>

namespace kv {

DialogButton ScriptedDialogService::showMessage(const MessageRequest& request)
{
    messages_.append(request);
    if (answers_.isEmpty())
        return request.effectiveDefault();
    return answers_.dequeue();
}

int ScriptedDialogService::execModal(QDialog& dialog)
{
    modals_.append({dialog.objectName(), dialog.windowTitle()});
    if (modalResults_.isEmpty())
        return QDialog::Rejected;
    return modalResults_.dequeue();
}

QString ScriptedDialogService::askSaveFileName(const SaveFileRequest& request)
{
    fileRequests_.append(request);
    return fileNames_.isEmpty() ? QString() : fileNames_.dequeue();
}

void ScriptedDialogService::clear()
{
    answers_.clear();
    modalResults_.clear();
    fileNames_.clear();
    messages_.clear();
    modals_.clear();
    fileRequests_.clear();
}

// The service installed before is read first, so the destructor can restore it. Guards therefore
// nest, and they must end in reverse order of creation.
ScopedDialogService::ScopedDialogService(DialogService& service)
    : previous_(DialogService::installed())
{
    DialogService::install(&service);
}

ScopedDialogService::~ScopedDialogService()
{
    DialogService::install(previous_);
}

} // namespace kv
