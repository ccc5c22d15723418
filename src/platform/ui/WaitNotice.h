// WaitNotice: says that the user's thread now waits for a long call in an event
// loop of its own, showing its progress and a way to cancel it (a query): the
// user may act until the call ends.
//
// Whoever watches learns it: a watcher set with setWaitWatcher (a test acting
// while a query waits), else the host's automation object "KvShell.Dialogs"
// when that class is registered and offers "WaitShown"() (the reference shell,
// whose script may play its next lines from there), else nobody. The watcher
// is process-wide, like the dialog service; setWaitWatcher returns the previous
// one so a scope can put it back. User's thread only.
#pragma once

#include <functional>

namespace kv {

using WaitWatcher = std::function<void()>;

WaitWatcher setWaitWatcher(WaitWatcher watcher);
void noticeWaitShown();

} // namespace kv
