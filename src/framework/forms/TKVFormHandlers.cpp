// TKVForm: the one boundary where a handler's exception ends.
#include "framework/forms/TKVForm.h"

#include "environment/ErrorReport.h"
#include "platform/dataset/SilentAbort.h"
#include "platform/ui/DialogService.h"

#include <QPointer>

namespace {

// A form that cannot be put back is left as it is: the handler's own error is
// what the user needs to hear about.
void putBack(const std::function<void()>& restore)
{
    if (!restore)
        return;
    try {
        restore();
    } catch (const std::exception& error) {
        WriteErrorReport(&error, QStringLiteral("restoring a form after a failed handler"), QString());
    }
}

} // namespace

bool TKVForm::RunHandler(const QString& name, const std::function<void()>& handler)
{
    // A form being freed answers nothing more: its controls may still report the
    // focus leaving them.
    if (destroying_)
        return false;
    const QPointer<TKVForm> alive(this);
    const QString context = QString::fromLatin1(metaObject()->className()) + QLatin1Char('.') + name;
    const std::function<void()> restore = CaptureHandlerState();
    try {
        handler();
        return true;
    } catch (const kv::SilentAbort&) {
        // The user has been told already.
        if (alive)
            putBack(restore);
    } catch (const std::exception& error) {
        WriteErrorReport(&error, context, QString());
        if (alive) {
            putBack(restore);
            ShowHandlerError(error);
        }
    }
    return false;
}

void TKVForm::ShowHandlerError(const std::exception& error)
{
    kv::DialogService::showText(kv::DialogType::Error, windowTitle(), QString::fromUtf8(error.what()));
}
