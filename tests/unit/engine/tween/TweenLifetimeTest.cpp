// How tweens end: kill by handle, by target and all; safe mode; awaiting; quitting.

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

using namespace engine;
using tween_testing::TweenFixture;

namespace {

// Tests start tweens against the fixture's app, step it by hand and compare two things: what the
// callbacks counted or logged, and what the handle reports through IsComplete, IsKilled and
// IsActive. Completing, being killed and losing the target are kept apart as different endings,
// each with its own set of callbacks. AwaitTween adds a third view, a coroutine that logs how a
// tween ended once it resumes. Callbacks and coroutines write into locals of the test body, so
// those locals have to outlive every step that can still run them.
class TweenLifetimeTest : public TweenFixture {};

TEST_F(TweenLifetimeTest, KillingTheFirstTweenLeavesOnlyTheSecondsCompletion) {
    std::vector<std::string> events;
    Tween running;
    auto show = [&](const std::string& name) {
        // On the first call the handle is empty and this does nothing. On the second it ends the
        // first tween, so "first killed" is logged before the replacement exists.
        running.Kill();
        transform.SetLocalScale(1.02f);
        // The callbacks copy `name`, because it refers to a temporary string that is gone by the
        // time they run in a later frame.
        running = Tween::Scale(transform, 1.0f, 0.4f)
                      .SetEase(Ease::OutBack)
                      .OnComplete([&events, name] { events.push_back(name + " complete"); })
                      .OnKill([&events, name] { events.push_back(name + " killed"); });
    };
    show("first");
    show("second");
    // Five frames make 0.5 s, enough for the 0.4 s tween. Its own OnKill must stay silent, since
    // completing is not a kill.
    Frames(5, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"first killed", "second complete"}));
    // Exact equality holds although OutBack overshoots on the way, because the last step delivers
    // the end value itself.
    EXPECT_EQ(transform.localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenLifetimeTest, AHandleStaysUsableAfterItsTweenEnded) {
    int kills = 0;
    Tween t = Tween::LocalMoveY(transform, 1.0f, 0.1f).OnKill([&] { ++kills; });
    Frames(2, 0.1f);
    ASSERT_TRUE(t.IsComplete());
    // Neither form of Kill may revive the ended tween or fire OnKill, and the new time scale is
    // ignored, so it still reads 1.
    t.Kill();
    t.Kill(true);
    t.SetTimeScale(10);
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(t.timeScale(), 1.0f);
    EXPECT_FALSE(t.IsActive());

    Tween empty;
    empty.Kill();
    // A handle without a tween gives a finished task, so awaiting it cannot hang.
    EXPECT_TRUE(empty.AsTask().IsCompleted());
}

TEST_F(TweenLifetimeTest, KillByTargetTakesExactlyThatObjectsTweens) {
    // The child hangs below the animated transform, to show that killing by target does not reach
    // down the hierarchy.
    GameObject& child = GameObject::Create("Child", &transform);
    int parentDone = 0, childDone = 0, nestedDone = 0, sequenceDone = 0;
    Tween::LocalMoveY(transform, 1.0f, 0.5f).OnComplete([&] { ++parentDone; });
    Tween::LocalMoveY(child.transform(), 1.0f, 0.5f).OnComplete([&] { ++childDone; });
    // In a sequence with no target of its own: the parent's element goes, the rest plays on.
    Sequence seq = Tween::Sequence();
    seq.Append(Tween::Scale(transform, 2.0f, 0.25f).OnComplete([&] { ++nestedDone; }))
        .Join(Tween::Scale(child.transform(), 2.0f, 0.5f));
    seq.OnComplete([&] { ++sequenceDone; });
    app.Step(0.125f);

    // The two are the parent's move and its scale inside the sequence. The sequence itself is not
    // counted.
    EXPECT_EQ(Tween::Kill(transform), 2);
    EXPECT_FALSE(Tween::IsTweening(transform));
    EXPECT_TRUE(Tween::IsTweening(child.transform()));
    // With the first step this makes 0.625 s, past the 0.5 s that the child's move and the
    // sequence need.
    Frames(4, 0.125f);
    EXPECT_EQ(parentDone, 0);
    EXPECT_EQ(nestedDone, 0);
    EXPECT_EQ(childDone, 1);
    EXPECT_EQ(sequenceDone, 1);
}

TEST_F(TweenLifetimeTest, KillAllWithOrWithoutCompleting) {
    int completions = 0;
    Tween::LocalMoveX(transform, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    Tween::DelayedCall(1.0f, [&] { ++completions; });
    app.Step(0.1f);
    // Only 0.1 s of 1 s has passed, so the end value and both callbacks can come from nothing but
    // the forced completion. A delayed call counts as a tween and its function as the completion.
    EXPECT_EQ(Tween::KillAll(/*complete=*/true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(transform.localPosition().x, 3.0f);

    Tween::LocalMoveX(transform, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(Tween::KillAll(), 1);
    // 1.2 s would have finished the 1 s move, so an unchanged count proves that it was dropped.
    Frames(12, 0.1f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(TweenManager::Of(app).activeCount(), 0);
}

TEST_F(TweenLifetimeTest, SafeModeDropsTweensOfDestroyedTargetsSilently) {
    GameObject& block = GameObject::Create("Doomed");
    int calls = 0;
    // One counter serves all three callbacks, so a late call of any kind shows up.
    Tween t = Tween::LocalMoveY(block.transform(), 1.0f, 1.0f)
                  .OnUpdate([&] { ++calls; })
                  .OnComplete([&] { ++calls; })
                  .OnKill([&] { ++calls; });
    Sequence seq = Tween::Sequence();
    seq.Append(Tween::Scale(block.transform(), 0.0f, 0.5f));
    Destroy(block);
    app.Step(0.1f);  // the object is torn down at the end of this frame
    // OnUpdate may have run during the frame in which the object still existed, so the test
    // compares with this snapshot and not with 0.
    const int before = calls;
    LogCapture log;
    Frames(20, 0.1f);
    EXPECT_EQ(calls, before);
    EXPECT_TRUE(t.IsKilled());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_TRUE(seq.IsComplete()) << "a sequence whose elements were dropped still ends";
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(TweenLifetimeTest, WithoutSafeModeADroppedTweenIsReported) {
    // The setting belongs to this app's manager. Each test gets a fresh fixture, so nothing has to
    // be restored.
    TweenManager::Of(app).SetSafeMode(false);
    GameObject& block = GameObject::Create("Doomed");
    Tween t = Tween::LocalMoveY(block.transform(), 1.0f, 1.0f);
    Destroy(block);
    app.Step(0.1f);
    LogCapture log;
    // The capture starts after the object is gone; the warning is due on this next step, when the
    // tween is found without its target.
    app.Step(0.1f);
    EXPECT_TRUE(t.IsKilled());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "target was destroyed"));
}

TEST_F(TweenLifetimeTest, TweensKeepRunningOnInactiveObjects) {
    go.SetActive(false);
    Tween t = Tween::LocalMoveY(transform, 1.0f, 0.2f);
    Frames(2, 0.1f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(transform.localPosition().y, 1.0f);
}

// Runs at once up to the await and goes straight on if the tween has already ended. The tween and
// name are taken by value so that they live in the coroutine frame across the suspension, while
// `log` must be kept alive by the caller.
Task<> AwaitTween(Tween tween, std::vector<std::string>* log, std::string name) {
    co_await tween.AsTask();
    log->push_back(name + (tween.IsComplete() ? " completed" : " ended"));
}

TEST_F(TweenLifetimeTest, AwaitersResumeOnCompletionKillOrLostTarget) {
    std::vector<std::string> log;
    GameObject& doomed = GameObject::Create("Doomed");
    Tween completes = Tween::LocalMoveY(transform, 1.0f, 0.3f);
    Tween killed = Tween::LocalMoveX(transform, 1.0f, 0.3f);
    Tween dropped = Tween::LocalMoveX(doomed.transform(), 1.0f, 0.3f);
    Sequence empty = Tween::Sequence();
    Task<> a = AwaitTween(completes, &log, "move");
    Task<> b = AwaitTween(killed, &log, "slide");
    Task<> c = AwaitTween(dropped, &log, "doomed");
    Task<> d = AwaitTween(empty, &log, "empty");
    EXPECT_TRUE(log.empty());

    killed.Kill();
    // No step lies between the kill and this check: Kill resumes the awaiter before it returns.
    EXPECT_EQ(log, std::vector<std::string>{"slide ended"});
    Destroy(doomed);
    // 0.2 s is enough to end the empty sequence and drop the doomed tween, but not the 0.3 s move,
    // which needs the third frame.
    Frames(2, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"slide ended", "empty completed", "doomed ended"}));
    app.Step(0.1f);
    EXPECT_EQ(log.back(), "move completed");
    EXPECT_TRUE(a.IsCompleted() && b.IsCompleted() && c.IsCompleted() && d.IsCompleted());

    // Awaiting a tween that already ended does not wait.
    Task<> late = AwaitTween(completes, &log, "late");
    EXPECT_TRUE(late.IsCompleted());
}

TEST_F(TweenLifetimeTest, QuittingKillsEverythingWithoutCompletingAndResumesAwaiters) {
    int completions = 0;
    std::vector<std::string> log;
    Tween t = Tween::LocalMoveY(transform, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    Task<> waiting = AwaitTween(t, &log, "move");
    app.Step(0.1f);
    app.Quit();
    // Checked without another step, so Quit itself must kill the tween and resume its awaiter.
    EXPECT_TRUE(t.IsKilled());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(log, std::vector<std::string>{"move ended"});
    EXPECT_EQ(TweenManager::Of(app).activeCount(), 0);
}

TEST_F(TweenLifetimeTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    int completions = 0;
    // The throwing tween is created first and both are due in the same frame, so the second
    // completes only if the exception is contained per callback.
    Tween::LocalMoveY(transform, 1.0f, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween::LocalMoveX(transform, 1.0f, 0.1f).OnComplete([&] { ++completions; });
    app.Step(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenLifetimeTest, OneManagerPerAppAsItsService) {
    TweenManager& manager = TweenManager::Of(app);
    EXPECT_EQ(&manager, app.GetService<TweenManager>());
    EXPECT_EQ(&manager, &TweenManager::Current());
    manager.SetCapacity(500, 100);  // a hint: more still fit
    // All 700 drive the same property of the same target; each stays a tween of its own, none
    // replacing another.
    for (int i = 0; i < 700; ++i) Tween::LocalMoveX(transform, 1.0f, 1.0f);
    app.Step(0.1f);
    EXPECT_EQ(manager.activeCount(), 700);
}

}  // namespace
