/*
 * Tests a shared queue of actions that run when it is drained, not when they are queued. Both
 * tests use the one instance, so they empty it first to keep leftovers out of their traces.
 */
#include "src/puzzle/level/Dispatcher.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace KelvadoPuzzle {
namespace {

TEST(Dispatcher, RunsQueuedActionsInOrderIncludingThoseQueuedWhileDraining) {
    Dispatcher& d = Dispatcher::Instance();
    d.InvokePending();
    std::string trace;
    d.Invoke([&] {
        trace += "a";
        // Queued during the drain, behind b, so it runs last in the same drain.
        d.Invoke([&] { trace += "c"; });
    });
    d.Invoke([&] { trace += "b"; });
    EXPECT_EQ(trace, "");
    d.InvokePending();
    EXPECT_EQ(trace, "abc");
    EXPECT_EQ(d.PendingCount(), 0);
}

TEST(Dispatcher, AFailingActionLeavesTheRestForTheNextDrain) {
    Dispatcher& d = Dispatcher::Instance();
    d.InvokePending();
    std::string trace;
    d.Invoke([&] { trace += "a"; });
    d.Invoke([] { throw std::runtime_error("boom"); });
    d.Invoke([&] { trace += "b"; });
    EXPECT_THROW(d.InvokePending(), std::runtime_error);
    EXPECT_EQ(trace, "a");
    // The throwing action has left the queue; b still waits in it.
    EXPECT_EQ(d.PendingCount(), 1);
    d.InvokePending();  // the lock was released: the queue drains again
    EXPECT_EQ(trace, "ab");
}

}  // namespace
}  // namespace KelvadoPuzzle
