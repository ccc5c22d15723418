/*
 * Limits how many calls run at once and admits the rest in arrival order. `enter` takes a free
 * place at once only when nobody waits. Otherwise it parks a Waiter that lives on its own stack
 * and sleeps until `leave` or a slice time-out hands it a place. Each admitted call appends a
 * Running record to `running_`, which stays oldest first because records are only added at the
 * end. Its Turn erases that record when destroyed.
 */
#include "appserver/daemon/CallQueue.h"

#include <algorithm>

namespace kv::server {

CallQueue::CallQueue(std::size_t places, Clock::duration slice)
    : places_(std::max<std::size_t>(places, 1)), slice_(slice)
{
}

CallQueue::Turn::~Turn()
{
    if (queue_)
        queue_->leave(running_);
}

CallQueue::Turn CallQueue::enter()
{
    std::unique_lock lock(mutex_);
    // A free place is taken directly only when the queue is empty, since taking it while others
    // wait would overtake them.
    if (placesTaken_ < places_ && waiting_.empty()) {
        ++placesTaken_;
        return Turn(*this, startRunning());
    }
    Waiter waiter;
    waiting_.push_back(&waiter);
    while (!waiter.ready) {
        if (slice_ == noSlice) {
            waiter.admitted.wait(lock);
        } else if (waiter.admitted.wait_for(lock, slice_) == std::cv_status::timeout) {
            // A waiter whose wait times out takes places from calls that have run past the slice
            // and admits the first waiters.
            releaseOverlongCalls(Clock::now());
        }
    }
    return Turn(*this, startRunning());
}

std::list<CallQueue::Running>::iterator CallQueue::startRunning()
{
    return running_.insert(running_.end(), Running{Clock::now()});
}

void CallQueue::leave(std::list<Running>::iterator running)
{
    std::lock_guard lock(mutex_);
    // A call that releaseOverlongCalls already stripped was uncounted then, so it must not be
    // uncounted twice.
    if (running->holdsPlace)
        --placesTaken_;
    running_.erase(running);
    admitWhilePlacesAreFree();
}

// The places pass to the longest waiters, who count themselves as running.
void CallQueue::admitWhilePlacesAreFree()
{
    while (placesTaken_ < places_ && !waiting_.empty()) {
        Waiter* next = waiting_.front();
        waiting_.pop_front();
        ++placesTaken_;
        next->ready = true;
        next->admitted.notify_one();
    }
}

// Calls running past their slice give up their places; they run on.
void CallQueue::releaseOverlongCalls(Clock::time_point now)
{
    for (Running& running : running_) {
        // Records are oldest first, so the first one younger than the slice ends the search.
        if (now - running.since < slice_)
            break;
        if (running.holdsPlace) {
            running.holdsPlace = false;
            --placesTaken_;
        }
    }
    admitWhilePlacesAreFree();
}

std::size_t CallQueue::running() const
{
    std::lock_guard lock(mutex_);
    return placesTaken_;
}

std::size_t CallQueue::waiting() const
{
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

} // namespace kv::server
