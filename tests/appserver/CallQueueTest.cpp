// The daemon's call queue: no more calls run at once than it has places, the
// others get their turn in the order they arrived, and a place comes free on
// every way out of a call.
#include "appserver/daemon/CallQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

using kv::server::CallQueue;
using namespace std::chrono_literals;

namespace {

// Waits (bounded) until `condition` holds; the queue's threads run on their own.
template <typename Condition>
bool eventually(Condition condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(CallQueue, RunsNoMoreCallsThanItHasPlacesAndTheRestWait)
{
    CallQueue queue(2);
    std::atomic<int> inside = 0;
    std::atomic<int> mostInside = 0;
    std::atomic<bool> release = false;
    std::vector<std::thread> calls;
    for (int call = 0; call < 5; ++call) {
        calls.emplace_back([&] {
            const CallQueue::Turn turn = queue.enter();
            const int now = ++inside;
            int most = mostInside.load();
            while (now > most && !mostInside.compare_exchange_weak(most, now)) {
            }
            while (!release)
                std::this_thread::sleep_for(1ms);
            --inside;
        });
    }
    ASSERT_TRUE(eventually([&] { return queue.waiting() == 3; }));
    EXPECT_EQ(queue.running(), 2u);
    EXPECT_EQ(inside.load(), 2);
    release = true;
    for (std::thread& call : calls)
        call.join();
    EXPECT_EQ(mostInside.load(), 2);
    EXPECT_EQ(queue.running(), 0u);
    EXPECT_EQ(queue.waiting(), 0u);
}

TEST(CallQueue, TurnsComeInTheOrderTheCallsArrived)
{
    CallQueue queue(1);
    std::mutex orderMutex;
    std::vector<int> order;
    std::vector<std::thread> calls;
    {
        const CallQueue::Turn first = queue.enter();
        for (int call = 0; call < 6; ++call) {
            calls.emplace_back([&, call] {
                const CallQueue::Turn turn = queue.enter();
                const std::lock_guard lock(orderMutex);
                order.push_back(call);
            });
            // The next call arrives only once this one waits.
            ASSERT_TRUE(eventually([&] { return queue.waiting() == std::size_t(call) + 1; }));
        }
    }
    for (std::thread& call : calls)
        call.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(CallQueue, ACallPastItsSliceLetsTheNextInAndTheBoundHoldsAgainAfterIt)
{
    CallQueue queue(1, 20ms);
    std::optional<CallQueue::Turn> longCall(queue.enter());
    std::atomic<bool> shortCallRan = false;
    std::thread shortCall([&] {
        const CallQueue::Turn turn = queue.enter();
        shortCallRan = true;
    });
    EXPECT_TRUE(eventually([&] { return shortCallRan.load(); })) << "the short call waited out the long one";
    shortCall.join();
    EXPECT_EQ(queue.running(), 0u) << "the long call runs on without a place";
    {
        const CallQueue::Turn next = queue.enter();
        EXPECT_EQ(queue.running(), 1u);
    }
    longCall.reset();
    EXPECT_EQ(queue.running(), 0u);
    EXPECT_EQ(queue.waiting(), 0u);
}

TEST(CallQueue, APlaceComesFreeWhenTheCallRaisesAndATurnCountsOnceWhenMoved)
{
    CallQueue queue(1);
    try {
        const CallQueue::Turn turn = queue.enter();
        throw std::runtime_error("the call failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(queue.running(), 0u);
    {
        CallQueue::Turn turn = queue.enter();
        const CallQueue::Turn moved = std::move(turn);
        EXPECT_EQ(queue.running(), 1u);
    }
    EXPECT_EQ(queue.running(), 0u);
    // A queue with no places still lets one call run at a time.
    CallQueue none(0);
    EXPECT_EQ(none.places(), 1u);
}

} // namespace
