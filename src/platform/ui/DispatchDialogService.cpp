/*
 * Forwards message boxes and modal forms to the host's automation object, creating that object
 * anew for each call. Button values go out as names, and the answered name is parsed back into a
 * button. An empty or null answer hands the request to a fresh QtDialogService, so the host can
 * decline any single dialog.
 */
#include "platform/ui/DispatchDialogService.h"

#include "platform/automation/AutomationError.h"
#include "platform/automation/ClassFactory.h"
#include "platform/automation/Variant.h"
#include "platform/ui/QtDialogService.h"

#include <QDialog>
#include <vector>

namespace kv {

namespace {

Variant hostDialogs()
{
    return Variant(CreateOleObject(DispatchDialogService::progId()));
}

Variant buttonNameArray(const QList<DialogButton>& buttons)
{
    std::vector<Variant> names;
    names.reserve(buttons.size());
    for (DialogButton button : buttons)
        names.emplace_back(dialogButtonName(button));
    return Variant::arrayOf(names);
}

} // namespace

DialogButton DispatchDialogService::showMessage(const MessageRequest& request)
{
    const Variant answer = hostDialogs().call(
        QStringLiteral("ShowMessage"),
        {Variant(dialogTypeName(request.type)), Variant(request.caption), Variant(request.text),
         buttonNameArray(request.buttons), Variant(dialogButtonName(request.effectiveDefault()))});
    if (answer.isEmptyOrNull())
        return QtDialogService().showMessage(request);
    const DialogButton button = dialogButtonFromName(answer.toString());
    // dialogButtonFromName also yields None for a literal "None", so that answer is rejected just
    // like an unknown name.
    if (button == DialogButton::None)
        throw AutomationError(QStringLiteral("%1 answered an unknown button: %2")
                                  .arg(progId(), answer.toString()));
    return button;
}

int DispatchDialogService::execModal(QDialog& dialog)
{
    const Variant answer = hostDialogs().call(
        QStringLiteral("ExecModal"), {Variant(dialog.objectName()), Variant(dialog.windowTitle())});
    if (answer.isEmptyOrNull())
        return QtDialogService().execModal(dialog);
    return answer.toInt();
}

} // namespace kv
