/*
 * Tells whoever watches that the user's thread now waits. That is the installed watcher when one
 * is set; otherwise it is the host's automation object, but only when its class is registered and
 * it offers WaitShown.
 */
#include "platform/ui/WaitNotice.h"

#include "platform/automation/ClassFactory.h"
#include "platform/automation/Variant.h"
#include "platform/ui/DispatchDialogService.h"

#include <utility>

namespace kv {
namespace {

WaitWatcher& installedWatcher()
{
    static WaitWatcher watcher;
    return watcher;
}

} // namespace

WaitWatcher setWaitWatcher(WaitWatcher watcher)
{
    // std::exchange stores the new watcher and hands back the old one, so the caller can put the
    // old one back later.
    return std::exchange(installedWatcher(), std::move(watcher));
}

void noticeWaitShown()
{
    if (const WaitWatcher& watcher = installedWatcher()) {
        watcher();
        return;
    }
    const QString host = DispatchDialogService::progId();
    if (!ClassFactory::instance().isRegistered(host))
        return;
    const Variant dialogs(CreateOleObject(host));
    if (dialogs.toDispatch()->hasMember(QStringLiteral("WaitShown")))
        dialogs.call(QStringLiteral("WaitShown"));
}

} // namespace kv
