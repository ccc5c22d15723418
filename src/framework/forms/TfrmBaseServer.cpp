// TfrmBase: the session with the application server after its daemon went away.
// A command finds the loss; the form tells the user once per command, keeps the
// pending changes of its data sets, and logs in again before the next command
// so that work goes on once the daemon is back.
#include "framework/forms/TfrmBase.h"

#include "framework/data/TdmBase.h"
#include "platform/automation/AutomationError.h"
#include "platform/ui/DialogService.h"

namespace {

const QString KeptDataNote =
    QStringLiteral("What you typed is kept; repeat the command once the application server is running again.");

} // namespace

bool TfrmBase::ReportLostConnection(const std::exception& error)
{
    TdmBase* module = BaseModule();
    if (!module || module->IsConnected())
        return false;
    serverSessionLost_ = true;
    kv::MessageRequest request;
    request.type = kv::DialogType::Error;
    request.caption = windowTitle();
    request.text = QString::fromUtf8(error.what()) + u'\n' + KeptDataNote;
    kv::DialogService::current().showMessage(request);
    return true;
}

// A handler that met a lost server says so as every command does; any other
// error is the form root's error box.
void TfrmBase::ShowHandlerError(const std::exception& error)
{
    if (!ReportLostConnection(error))
        TfrmRadical::ShowHandlerError(error);
}

void TfrmBase::ResumeServerSession()
{
    TdmBase* module = BaseModule();
    if (!module)
        return;
    // A data call outside the form's commands (the next packet of a long list)
    // may have found the loss first: the session it logged in is gone all the same.
    const bool droppedSinceLogin = module->AppServer().isDispatch() && !module->IsConnected();
    if (!serverSessionLost_ && !droppedSinceLogin)
        return;
    if (!module->ConnectServer())
        throw kv::AutomationError(
            QStringLiteral("The application server refused the new login: %1").arg(module->LoginRefusal()));
    serverSessionLost_ = false;
}
