// CallQueue: lets at most a fixed number of calls run at once and makes the
// others wait their turn in order of arrival.
//
// A daemon has a worker thread per open connection, far more than the machine
// has cores. Were every call run as soon as it arrives, a hundred calls would
// share two cores slice by slice and each would take a hundred times its work,
// the slowest far longer. Through the queue a call runs alone on its core once
// its turn comes, so it waits for the calls ahead of it and no more.
//
// `enter` blocks until the caller's turn and answers a Turn that holds the place
// until it is destroyed; the place then goes straight to the first caller
// waiting (no thread overtakes one that waits longer).
//
// With a time slice, a call that has run longer than the slice while others
// wait gives its place to the first of them and runs on beside the queue: a few
// long queries cannot hold back every short call behind them, and they share
// the cores with the rest as they would without a queue. Without a slice the
// bound is strict.
//
// Not for anything that must answer while calls run (a cancel of a running call
// must never queue behind it). Any thread; the queue must outlive its turns.
// Raises nothing but what allocation raises.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <chrono>
#include <deque>
#include <list>
#include <mutex>

namespace kv::server {

class CallQueue {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration noSlice = Clock::duration::max();

    // `places`: calls that run at once, at least one.
    explicit CallQueue(std::size_t places, Clock::duration slice = noSlice);
    CallQueue(const CallQueue&) = delete;
    CallQueue& operator=(const CallQueue&) = delete;

    struct Running {
        Clock::time_point since;
        bool holdsPlace = true;
    };

    class Turn {
    public:
        Turn(CallQueue& queue, std::list<Running>::iterator running) : queue_(&queue), running_(running) {}
        Turn(Turn&& other) noexcept : queue_(other.queue_), running_(other.running_) { other.queue_ = nullptr; }
        Turn& operator=(Turn&&) = delete;
        ~Turn();

    private:
        CallQueue* queue_;
        std::list<Running>::iterator running_;
    };

    [[nodiscard]] Turn enter();

    std::size_t places() const { return places_; }
    // Calls holding a place (a call past its slice no longer does).
    std::size_t running() const;
    std::size_t waiting() const;

private:
    struct Waiter {
        std::condition_variable admitted;
        bool ready = false;
    };
    void leave(std::list<Running>::iterator running);
    void admitWhilePlacesAreFree();
    void releaseOverlongCalls(Clock::time_point now);
    std::list<Running>::iterator startRunning();

    const std::size_t places_;
    const Clock::duration slice_;
    mutable std::mutex mutex_;
    std::size_t placesTaken_ = 0;
    std::list<Running> running_;   // oldest first
    std::deque<Waiter*> waiting_;
};

} // namespace kv::server
