#include "platform/automation/CancellableCall.h"

namespace kv {

// Defined here, so that every library sees the one type of this interface.
CancellableCall::~CancellableCall() = default;

CancellableCall* cancellationOf(Dispatch* object)
{
    return dynamic_cast<CancellableCall*>(object);
}

} // namespace kv
