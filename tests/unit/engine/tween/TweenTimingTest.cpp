// When tweens start, step and complete under App::Step: delays, loops, time scales, clocks.

#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tween_testing::TweenFixture;

namespace {

class TweenTimingTest : public TweenFixture {};

TEST_F(TweenTimingTest, CompletesOnTheFrameItsDurationIsReachedNotTheNext) {
    // 3 × 0.1 s in float sums to just under 0.3 s; it still counts as the full duration.
    int completions = 0;
    Tween t = Tween::LocalMoveY(transform, 2.0f, 0.3f).OnComplete([&] { ++completions; });
    EXPECT_EQ(FramesUntil([&] { return t.IsComplete(); }, 0.1f), 3);
    EXPECT_EQ(transform.localPosition().y, 2.0f);
    Frames(2, 0.1f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTimingTest, StartValueIsReadWhenTheDelayEnds) {
    std::vector<std::string> events;
    Tween t = Tween::LocalMoveX(transform, 10.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.25f)
                  .OnStart([&] { events.push_back("start"); })
                  .OnComplete([&] { events.push_back("complete"); });
    app.Step(0.125f);
    transform.SetLocalPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    EXPECT_TRUE(events.empty());
    app.Step(0.125f);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_EQ(transform.localPosition().x, 2.0f);
    app.Step(0.25f);
    EXPECT_FLOAT_EQ(transform.localPosition().x, 6.0f);
    EXPECT_EQ(FramesUntil([&] { return t.IsComplete(); }, 0.25f), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTimingTest, LastStepDeliversTheEndValueExactly) {
    // 0.1 + (0.7 - 0.1) × 1 is not 0.7 in float; the last step must be.
    float value = 0.1f;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 0.7f, 0.3f).SetEase(Ease::OutBack);
    Frames(3, 0.1f);
    EXPECT_EQ(value, 0.7f);

    // A counter shown as an integer: "reaches 0" fires exactly once, on the last step.
    int zeroes = 0, steps = 0;
    Tween::Value(3, 0, 0.5f, [&](float v) {
        ++steps;
        if (v == 0) ++zeroes;
    });
    Frames(20, 1.0f / 30);
    EXPECT_EQ(zeroes, 1);
    EXPECT_EQ(steps, 15);
}

TEST_F(TweenTimingTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        std::vector<float> values;  // after each 0.1 s frame, two loops of 0.2 s
    };
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
    };
    for (const auto& c : cases) {
        float value = 0;
        int steps = 0;
        Tween t = Tween::To([&] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 0.2f)
                      .SetEase(Ease::Linear)
                      .SetLoops(2, c.type)
                      .OnStepComplete([&] { ++steps; });
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            app.Step(0.1f);
            seen.push_back(value);
        }
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.values[i], 1e-5f) << ToString(c.type) << i;
        EXPECT_EQ(seen.back(), c.values.back()) << "the last step lands exactly";
        EXPECT_TRUE(t.IsComplete());
        EXPECT_EQ(steps, 2);
    }
}

TEST_F(TweenTimingTest, InfiniteLoopsRunUntilKilled) {
    int loops = 0, completions = 0;
    Tween t = Tween::LocalMoveY(transform, 1.0f, 0.25f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++loops; })
                  .OnComplete([&] { ++completions; });
    Frames(40, 0.125f);
    EXPECT_EQ(loops, 20);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    Frames(4, 0.125f);
    EXPECT_EQ(loops, 20);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTimingTest, TimeScaleMayChangeWhileItPlays) {
    float value = 0;
    Tween t = Tween::To([&] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.125f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.SetTimeScale(2);
    app.Step(0.125f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(FramesUntil([&] { return t.IsComplete(); }, 0.125f), 2);
    t.SetTimeScale(5);  // ended: no effect
    EXPECT_EQ(t.timeScale(), 2.0f);
}

TEST_F(TweenTimingTest, FixedStepTweensCompleteOnTheFirstStepThatReachesTheirScaledDuration) {
    // 0.3 s at time scale 10 on 0.02 s fixed steps: 0.2, then 0.4 ≥ 0.3.
    Tween t = Tween::LocalMoveY(transform, 1.0f, 0.3f).SetUpdate(UpdateType::Fixed).SetTimeScale(10);
    EXPECT_EQ(FramesUntil([&] { return t.IsComplete(); }, Time::kFixedStep), 2);

    // A frame of 0.1 s holds five fixed steps; a 0.1 s fixed tween completes inside it.
    int steps = 0;
    Tween u =
        Tween::LocalMoveX(transform, 1.0f, 0.1f).SetUpdate(UpdateType::Fixed).OnUpdate([&] { ++steps; });
    app.Step(0.1f);
    EXPECT_TRUE(u.IsComplete());
    EXPECT_EQ(steps, 5);
}

TEST_F(TweenTimingTest, EachClockTreatsTheGlobalTimeScaleItsOwnWay) {
    app.time().SetTimeScale(0.5f);
    // At 0.04 s frames and half speed, every frame holds exactly one fixed step.
    auto make = [&](UpdateType type) { return Tween::LocalMoveY(transform, 1.0f, 0.2f).SetUpdate(type); };
    Tween normal = make(UpdateType::Normal);
    Tween fixed = make(UpdateType::Fixed);
    Tween unscaled = make(UpdateType::Unscaled);
    int normalFrame = 0, fixedFrame = 0, unscaledFrame = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        app.Step(0.04f);
        if (!normalFrame && normal.IsComplete()) normalFrame = frame;
        if (!fixedFrame && fixed.IsComplete()) fixedFrame = frame;
        if (!unscaledFrame && unscaled.IsComplete()) unscaledFrame = frame;
    }
    EXPECT_EQ(normalFrame, 10);   // 0.02 s of game time per frame
    EXPECT_EQ(fixedFrame, 5);     // ignores the time scale
    EXPECT_EQ(unscaledFrame, 5);  // real time
}

TEST_F(TweenTimingTest, DelayedCallCanIgnoreTheTimeScaleAndBeKilled) {
    app.time().SetTimeScale(0.5f);
    int calls = 0;
    Tween::DelayedCall(0.5f, [&] { ++calls; }).SetUpdate(UpdateType::Unscaled);
    Tween killed = Tween::DelayedCall(0.5f, [&] { calls += 100; });
    Frames(4, 0.125f);
    EXPECT_EQ(calls, 1);
    killed.Kill();
    Frames(8, 0.125f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTimingTest, CallbacksRunInOrderAndOnStartOnlyOnce) {
    std::vector<std::string> events;
    Tween::LocalMoveY(transform, 1.0f, 0.25f)
        .SetLoops(2)
        .OnStart([&] { events.push_back("start"); })
        .OnUpdate([&] { events.push_back("update"); })
        .OnStepComplete([&] { events.push_back("loop"); })
        .OnComplete([&] { events.push_back("complete"); })
        .OnKill([&] { events.push_back("kill"); });
    Frames(3, 0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "loop", "update", "loop", "complete"}));
}

TEST_F(TweenTimingTest, TweensCreatedByACallbackStartOnTheNextPass) {
    // Chained from a completion, the second tween gets no share of the frame that ended the first.
    Tween second;
    Tween::LocalMoveY(transform, 1.0f, 0.25f).OnComplete([&] {
        second = Tween::LocalMoveX(transform, 1.0f, 0.25f);
    });
    app.Step(0.25f);
    ASSERT_TRUE(second.IsActive());
    EXPECT_EQ(second.elapsed(), 0.0f);
    EXPECT_EQ(FramesUntil([&] { return second.IsComplete(); }, 0.25f), 1);
}

}  // namespace
