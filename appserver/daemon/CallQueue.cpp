#include "appserver/daemon/CallQueue.h"

#include <algorithm>

namespace kv::server {

CallQueue::CallQueue(std::size_t places) : places_(std::max<std::size_t>(places, 1)) {}

CallQueue::Turn::~Turn()
{
    if (queue_)
        queue_->leave();
}

CallQueue::Turn CallQueue::enter()
{
    std::unique_lock lock(mutex_);
    if (running_ < places_ && waiting_.empty()) {
        ++running_;
        return Turn(*this);
    }
    Waiter waiter;
    waiting_.push_back(&waiter);
    waiter.admitted.wait(lock, [&waiter] { return waiter.ready; });
    return Turn(*this);
}

// The place passes to the longest waiter as it is: `running_` stays as it was.
void CallQueue::leave()
{
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) {
        --running_;
        return;
    }
    Waiter* next = waiting_.front();
    waiting_.pop_front();
    next->ready = true;
    next->admitted.notify_one();
}

std::size_t CallQueue::running() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

std::size_t CallQueue::waiting() const
{
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

} // namespace kv::server
