/*
 * Subscribes small lambdas to an Event, raises it and checks which of them ran. The cases change
 * the handler list during a raise, let a handler throw, tie a handler to a GameObject, and use a
 * Connection after its event is gone. Only the case with an owner needs an App, because Destroy is
 * completed by a Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

TEST(EventTest, RaiseCallsASnapshotInSubscriptionOrder) {
    Event<int> e;
    std::vector<std::string> calls;
    Connection second;
    Connection added;
    e.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        second.Disconnect();  // still called in this raise
        added = e.Subscribe([&](int) { calls.push_back("added"); });  // not called in this raise
    });
    second = e.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1"}));
    calls.clear();
    // Removes the handler that raise 1 added. Raise 2 adds a new one, which again has to wait for
    // a later raise.
    added.Disconnect();
    e.Raise(2);
    EXPECT_EQ(calls.front(), "first2");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "second2"), 0);
}

TEST(EventTest, HandlerCanUnsubscribeItself) {
    Event<> e;
    int calls = 0;
    Connection self;
    // The lambda captures self by reference, so it sees the connection assigned here and not the
    // empty one.
    self = e.Subscribe([&] {
        ++calls;
        self.Disconnect();
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.HasListeners());
}

TEST(EventTest, ThrowingHandlerIsLoggedAndTheRestStillRun) {
    LogCapture log;
    Event<> e;
    bool after = false;
    e.Subscribe([] { throw std::runtime_error("handler failed"); });
    e.Subscribe([&] { after = true; });
    e.Raise();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "handler failed"));
}

TEST(EventTest, OwnedHandlersAreDroppedWithTheirOwner) {
    App app;
    Event<> e;
    int calls = 0;
    auto& go = GameObject::Create("Owner");
    e.Subscribe(go, [&] { ++calls; });
    Destroy(go);
    app.Step(0.1f);
    e.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(e.HasListeners());
}

TEST(EventTest, ConnectionOutlivingTheEventIsHarmless) {
    Connection c;
    {
        Event<> e;
        c = e.Subscribe([] {});
        EXPECT_TRUE(c.IsConnected());
    }
    EXPECT_FALSE(c.IsConnected());
    c.Disconnect();
}

}  // namespace
