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
// waiting (no thread overtakes one that waits longer). Not for anything that must
// answer while calls run (a cancel of a running call must never queue behind
// it). Any thread; the queue must outlive its turns. Raises nothing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace kv::server {

class CallQueue {
public:
    // `places`: calls that run at once, at least one.
    explicit CallQueue(std::size_t places);
    CallQueue(const CallQueue&) = delete;
    CallQueue& operator=(const CallQueue&) = delete;

    class Turn {
    public:
        explicit Turn(CallQueue& queue) : queue_(&queue) {}
        Turn(Turn&& other) noexcept : queue_(other.queue_) { other.queue_ = nullptr; }
        Turn& operator=(Turn&&) = delete;
        ~Turn();

    private:
        CallQueue* queue_;
    };

    [[nodiscard]] Turn enter();

    std::size_t places() const { return places_; }
    std::size_t running() const;
    std::size_t waiting() const;

private:
    struct Waiter {
        std::condition_variable admitted;
        bool ready = false;
    };
    void leave();

    const std::size_t places_;
    mutable std::mutex mutex_;
    std::size_t running_ = 0;
    std::deque<Waiter*> waiting_;
};

} // namespace kv::server
