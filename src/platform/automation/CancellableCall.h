// CancellableCall: an automation object whose running call can be stopped from
// another thread.
//
// A caller that runs a long call (a query) on a worker thread keeps the user's
// thread free; when the user gives up, that thread asks the object to stop the
// call. The running call then ends soon with an AutomationError (its statement
// stopped on the server, its cursors closed); a call that has not started yet or
// has already ended is not affected, so a caller that must be sure asks again
// until its call has returned. Objects that cannot stop a call simply do not
// offer this interface: find it with cancellationOf.
//
// cancelRunningCall may be called from any thread, at any time, while the
// object is alive; it returns at once and never throws.
#pragma once

#include "platform/automation/Dispatch.h"

namespace kv {

class CancellableCall {
public:
    virtual ~CancellableCall();
    virtual void cancelRunningCall() noexcept = 0;
};

// The object's cancel, or nullptr when it offers none.
CancellableCall* cancellationOf(Dispatch* object);

} // namespace kv
