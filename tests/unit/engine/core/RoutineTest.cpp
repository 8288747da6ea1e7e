/*
 * Runs coroutines on a host component and checks when they resume and when their frames are
 * destroyed. StartCoroutine runs a body up to its first wait, and each Step then resumes those
 * whose wait is over. Progress shows up in a log or a tick counter, and a Guard local counts
 * destroyed frames. The later cases end routines from outside, by an exception or from within, and
 * check that nothing is left running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Host : Component {};

// Gives each test a new app with one active host. The app is declared before go and host, because
// their initializers create objects in it.
struct RoutineFixture : ::testing::Test {
    // Counters outlive the app: its teardown destroys routine frames that write to them.
    int destroyed = 0;
    int ticks = 0;
    App app;
    GameObject& go = GameObject::Create("Host");
    Host& host = go.AddComponent<Host>();
    std::vector<std::string> log;

    // Returns how many Steps it took for the entry to appear, or -1 after maxFrames. It steps
    // before it looks, so an old entry with the same text would give 1; tests that call it twice
    // clear the log in between.
    int StepUntil(const std::string& entry, int maxFrames = 1000) {
        for (int i = 1; i <= maxFrames; ++i) {
            app.Step(kDt);
            if (std::find(log.begin(), log.end(), entry) != log.end()) return i;
        }
        return -1;
    }
};

// Counts destructions of locals in routine frames.
struct Guard {
    // Must outlive the routine frame, because the destructor writes through it.
    int* counter;
    ~Guard() { ++*counter; }
};

Routine Frames(std::vector<std::string>* log) {
    log->push_back("begin");
    co_await NextFrame();
    log->push_back("frame1");
    co_await NextFrame();
    log->push_back("frame2");
}

TEST_F(RoutineFixture, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    host.StartCoroutine(Frames(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    app.Step(kDt);
    EXPECT_EQ(log.back(), "frame1");
    app.Step(kDt);
    EXPECT_EQ(log.back(), "frame2");
    // The routine is removed in the same Step in which its body ends.
    EXPECT_EQ(app.routines().routineCount(), 0);
}

Routine Seconds(std::vector<std::string>* log, double s, bool real) {
    if (real) co_await WaitForSecondsRealtime(s);
    else co_await WaitForSeconds(s);
    log->push_back("done");
}

TEST_F(RoutineFixture, SecondWaitsEndOnTheFirstFrameAtOrPastTheTime) {
    host.StartCoroutine(Seconds(&log, 0.25, false));
    EXPECT_EQ(StepUntil("done"), 15) << "15 frames of 1/60 s make 0.25 s";
}

TEST_F(RoutineFixture, RealTimeWaitIgnoresTheTimeScale) {
    // At half speed each frame adds 1/120 s of scaled time. Waiting 0.5 s therefore takes 30
    // frames in real time but 60 in scaled time.
    app.time().SetTimeScale(0.5f);
    host.StartCoroutine(Seconds(&log, 0.5, true));
    EXPECT_EQ(StepUntil("done"), 30);
    log.clear();
    host.StartCoroutine(Seconds(&log, 0.5, false));
    EXPECT_EQ(StepUntil("done"), 60);
}

Routine Until(std::vector<std::string>* log, bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log->push_back("done");
}

TEST_F(RoutineFixture, WaitUntilPollsEachFrameAndSkipsWhenAlreadyTrue) {
    bool flag = false;
    host.StartCoroutine(Until(&log, &flag));
    app.Step(kDt);
    EXPECT_TRUE(log.empty());
    flag = true;
    app.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    log.clear();
    host.StartCoroutine(Until(&log, &flag));
    EXPECT_EQ(log, (std::vector<std::string>{"done"})) << "no frame is spent on a condition that holds";
}

Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner-begin");
    co_await NextFrame();
    log->push_back("inner-end");
}
Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer-begin");
    // Runs Inner at once up to its own wait. When Inner ends, this body goes on in the same Step.
    co_await Inner(log);
    log->push_back("outer-end");
}

TEST_F(RoutineFixture, NestedRoutineResumesItsCallerWhenItEnds) {
    host.StartCoroutine(Outer(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    app.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

Routine Forever(int* destroyed, int* ticks) {
    // The loop never ends, so the counter rises only when the frame itself is destroyed.
    Guard g{destroyed};
    while (true) {
        ++*ticks;
        co_await NextFrame();
    }
}
Routine NestedForever(int* destroyed, int* ticks) {
    Guard g{destroyed};
    co_await Forever(destroyed, ticks);
}

TEST_F(RoutineFixture, StopByHandleDestroysTheFrameAndItsNestedRoutines) {
    Coroutine c = host.StartCoroutine(NestedForever(&destroyed, &ticks));
    app.Step(kDt);
    EXPECT_TRUE(c.IsRunning());
    host.StopCoroutine(c);
    EXPECT_FALSE(c.IsRunning());
    // One Guard belongs to the outer frame and one to the nested frame.
    EXPECT_EQ(destroyed, 2);
    int before = ticks;
    app.Step(kDt);
    EXPECT_EQ(ticks, before);
}

TEST_F(RoutineFixture, DeactivatingTheHostStopsItsRoutinesForGood) {
    Coroutine c = host.StartCoroutine(Forever(&destroyed, &ticks));
    go.SetActive(false);
    EXPECT_EQ(destroyed, 1);
    go.SetActive(true);
    app.Step(kDt);
    // The single tick came from StartCoroutine. Activating the object again does not bring the
    // routine back.
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(RoutineFixture, DisablingOnlyTheComponentKeepsItsRoutines) {
    host.StartCoroutine(Forever(&destroyed, &ticks));
    host.SetEnabled(false);
    app.Step(kDt);
    // One tick comes from the start and one from the Step, although the host is disabled.
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineFixture, DestroyingTheHostStopsItsRoutines) {
    host.StartCoroutine(Forever(&destroyed, &ticks));
    Destroy(go);
    app.Step(kDt);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(app.routines().routineCount(), 0);
}

TEST_F(RoutineFixture, StartOnAnInactiveHostIsRefused) {
    LogCapture capture;
    go.SetActive(false);
    Coroutine c = host.StartCoroutine(Frames(&log));
    EXPECT_FALSE(c);
    EXPECT_TRUE(log.empty());
    // The refusal gives an empty handle and one error line, and the body does not run at all.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineFixture, ExceptionEndsTheRoutineWithAnErrorLine) {
    LogCapture capture;
    host.StartCoroutine(Throws());
    // The exception is thrown inside this Step but must not leave it.
    app.Step(kDt);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "routine failed"));
    EXPECT_EQ(app.routines().routineCount(), 0);
}

// Takes a pointer to the handle because the caller assigns it only after StartCoroutine returns.
// The first wait makes sure that has happened before the handle is used.
Routine StopsItself(Component* self, Coroutine* handle, int* destroyed, std::vector<std::string>* log) {
    Guard g{destroyed};
    co_await NextFrame();
    self->StopCoroutine(*handle);
    log->push_back("after-stop");  // runs on until the next wait
    co_await NextFrame();
    log->push_back("never");
}

TEST_F(RoutineFixture, RoutineStoppingItselfEndsAtItsNextWait) {
    Coroutine handle;
    handle = host.StartCoroutine(StopsItself(&host, &handle, &destroyed, &log));
    app.Step(kDt);
    // Gives the stopped routine a chance to resume, so a wrong "never" entry would show up.
    app.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"after-stop"}));
    EXPECT_EQ(destroyed, 1);
}

TEST(RoutineShutdown, PendingRoutinesAreDestroyedWithTheApp) {
    // Declared outside the block, because the Guard writes to destroyed while the app is torn
    // down.
    int destroyed = 0, ticks = 0;
    {
        App app;
        auto& host = GameObject::Create("H").AddComponent<Host>();
        host.StartCoroutine(Forever(&destroyed, &ticks));
    }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
