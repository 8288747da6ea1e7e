/*
 * Exercises coroutine tasks against an App that is stepped by hand in 10 ms frames. A task starts
 * running as soon as it is called and stops at its first unfinished await; after that App::Step, a
 * completion source or a cancellation moves it on. The tests count steps exactly, and use Guard to
 * see when a coroutine frame is released, even one that never finishes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

using namespace engine;

namespace {

constexpr float kDt = 0.01f;

// Lives as a local inside a coroutine, so the counter goes up both when the body ends and when a
// suspended frame is destroyed.
struct Guard {
    int* counter;
    ~Guard() { ++*counter; }
};

Task<int> ValueAfterFrames(int frames, int value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return value;
}

// The awaits run one after the other: 1 frame, then 2 more, so the sum 2 + 3 is ready after the
// third Step.
Task<int> Sum() {
    int a = co_await ValueAfterFrames(1, 2);
    int b = co_await ValueAfterFrames(2, 3);
    co_return a + b;
}

TEST(TaskTest, AwaitingChainsResumeOnTheMainThreadFrameByFrame) {
    App app;
    Task<int> t = Sum();
    EXPECT_FALSE(t.IsCompleted());
    for (int i = 0; i < 3; ++i) app.Step(kDt);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 5);
}

Task<int> Fails() {
    co_await NextFrame();
    throw std::runtime_error("animation failed");
}
Task<std::string> Catches() {
    try {
        co_await Fails();
    } catch (const std::exception& e) {
        co_return std::string("caught: ") + e.what();
    }
    co_return "none";
}

TEST(TaskTest, ExceptionsReachTheAwaitingCode) {
    App app;
    Task<int> failing = Fails();
    // Catches starts its own Fails, separate from the task above. One Step is enough for the
    // throw, the catch and the final result.
    Task<std::string> catching = Catches();
    app.Step(kDt);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(failing.ErrorMessage(), "animation failed");
    EXPECT_EQ(catching.Result(), "caught: animation failed");
}

TEST(TaskTest, WhenAllWaitsForEveryTaskAndReportsTheFirstFailure) {
    App app;
    auto wait = [](int frames) -> Task<> {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
    };
    // The tasks wait side by side, so the whole takes the longest wait, 3 frames, and not the sum
    // of 6.
    Task<> all = WhenAll({wait(1), wait(3), wait(2)});
    app.Step(kDt);
    app.Step(kDt);
    EXPECT_FALSE(all.IsCompleted());
    app.Step(kDt);
    EXPECT_TRUE(all.IsCompletedSuccessfully());

    auto failAfter = [](int frames) -> Task<> {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        throw std::runtime_error("second");
    };
    // The failure happens on the first Step, but it is reported on the second, once wait(2) has
    // ended too.
    Task<> failing = WhenAll({wait(2), failAfter(1)});
    app.Step(kDt);
    EXPECT_FALSE(failing.IsCompleted()) << "still waits for the slower task";
    app.Step(kDt);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(failing.ErrorMessage(), "second");
    EXPECT_TRUE(WhenAll({}).IsCompletedSuccessfully());
}

// The token is taken by value and so lives in the coroutine frame. The log is a plain pointer and
// must outlive the task.
Task<bool> WaitOrCancel(CancellationToken token, std::vector<std::string>* log) {
    try {
        co_await Delay(1000, token);
        co_return true;
    } catch (const OperationCanceledException&) {
        log->push_back("cancel catch");
        co_return false;
    }
}

TEST(TaskTest, CancellationIsObservedAsAnErrorByTheWaitingTask) {
    App app;
    std::vector<std::string> log;
    CancellationTokenSource source;
    Task<bool> t = WaitOrCancel(source.Token(), &log);
    app.Step(kDt);
    source.Cancel();
    app.Step(kDt);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_FALSE(t.Result());
    EXPECT_EQ(log, (std::vector<std::string>{"cancel catch"}));

    CancellationTokenSource fresh;
    Task<bool> timed = WaitOrCancel(fresh.Token(), &log);
    // 99 frames make 990 ms, just short of the delay; the next one reaches 1000 ms.
    for (int i = 0; i < 99; ++i) app.Step(kDt);
    EXPECT_FALSE(timed.IsCompleted());
    app.Step(kDt);
    EXPECT_TRUE(timed.Result()) << "1000 ms of 10 ms frames";
}

TEST(TaskTest, CompletionSourceResumesAwaitersAndAbandonsThemWhenDropped) {
    App app;
    int destroyed = 0;
    std::vector<std::string> log;
    // Everything comes in as a parameter, which is copied into the coroutine frame. Captures would
    // stay in the lambda object, which may be gone when the coroutine resumes.
    auto awaitSource = [](TaskCompletionSource<int> source, std::vector<std::string>* log, int* destroyed) -> Task<> {
        Guard g{destroyed};
        int v = co_await source.GetTask();
        log->push_back(std::to_string(v));
    };
    {
        TaskCompletionSource<int> source;
        Task<> t = awaitSource(source, &log, &destroyed);
        source.TrySetResult(42);
        // No Step is run in this test: setting the result resumes the waiting coroutine at once.
        EXPECT_TRUE(t.IsCompletedSuccessfully());
        EXPECT_FALSE(source.TrySetResult(1));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"42"}));
    EXPECT_EQ(destroyed, 1);

    Task<> abandoned;
    {
        TaskCompletionSource<int> source;
        // Takes the task and not the source, because a frame holding a copy of the source would
        // itself keep alive what it waits for.
        abandoned = [](Task<int> t, int* destroyed) -> Task<> {
            Guard g{destroyed};
            co_await t;
        }(source.GetTask(), &destroyed);
    }
    EXPECT_EQ(destroyed, 2) << "the awaiting frame is released when its source is gone";
    EXPECT_FALSE(abandoned.IsCompleted());
}

struct Animated : Component {
    std::vector<std::string>* log = nullptr;
    int* destroyed = nullptr;
    Task<> Animate() {
        // Guard keeps its own copy of the pointer, so releasing the frame does not read the
        // component, which may already be destroyed.
        Guard g{destroyed};
        co_await NextFrame();
        log->push_back("step1");
        co_await Delay(50);
        log->push_back("step2");
    }
};

TEST(TaskTest, TaskOfADestroyedComponentIsAbandoned) {
    App app;
    std::vector<std::string> log;
    int destroyed = 0;
    auto& go = GameObject::Create("Board");
    auto& a = go.AddComponent<Animated>();
    a.log = &log;
    a.destroyed = &destroyed;
    Task<> t = a.Animate();
    app.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"step1"}));
    Destroy(go);
    // 100 ms pass here, more than the 50 ms delay, so a task that was still scheduled would have
    // logged "step2".
    for (int i = 0; i < 10; ++i) app.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"step1"})) << "never resumed into a dead component";
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(t.IsCompleted());
}

TEST(TaskTest, RoutinesCanWaitForTasks) {
    App app;
    struct Host : Component {};
    auto& host = GameObject::Create("H").AddComponent<Host>();
    std::vector<std::string> log;
    Task<int> t = ValueAfterFrames(2, 9);
    host.StartCoroutine([](Task<int> t, std::vector<std::string>* log) -> Routine {
        int v = co_await t;
        log->push_back(std::to_string(v));
    }(t, &log));
    app.Step(kDt);
    app.Step(kDt);
    EXPECT_TRUE(log.empty()) << "the routine notices on its next poll";
    // The task ends on the second Step, and the routine sees that on the third.
    app.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"9"}));
}

TEST(TaskTest, PostedActionsRunOnTheNextFrame) {
    App app;
    int ran = 0;
    std::thread worker([&] { app.Post([&] { ++ran; }); });
    // After the join the action has certainly been posted, so a count of 0 shows that Post queues
    // it and does not run it on the worker.
    worker.join();
    EXPECT_EQ(ran, 0);
    app.Step(kDt);
    EXPECT_EQ(ran, 1);
}

}  // namespace
