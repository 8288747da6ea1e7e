// Sequences: where elements sit on the timeline, callbacks, nesting, loops, time scales.

#include <algorithm>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using tween_testing::TweenFixture;

namespace {

class SequenceTest : public TweenFixture {
protected:
    std::vector<std::string> events;
    float clock = 0;  // seconds of frames stepped so far

    // A tween of `duration` that notes when it starts and completes.
    Tween Noted(const std::string& name, float duration) {
        // Now() is called inside the callbacks, so the stamp is the time of the event and not of
        // the setup.
        return Tween::DelayedCall(duration, [this, name] { events.push_back(name + " done@" + Now()); })
            .OnStart([this, name] { events.push_back(name + " start@" + Now()); });
    }
    // Whole milliseconds keep float noise out of the compared strings; adding 0.5 rounds where the
    // cast alone would cut off.
    std::string Now() const { return std::to_string(static_cast<int>(clock * 1000 + 0.5f)); }
    void Play(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the step, so events carry the time at the end of their frame.
            // An element at time 0 is therefore noted as starting at 125 when frames last 0.125 s.
            clock += dt;
            app.Step(dt);
        }
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksRunAtTheirTimes) {
    Sequence seq = Tween::Sequence();
    // The resulting timeline is a 0 to 0.25, b 0 to 0.5, c 0.5 to 0.75, the callback at 0.75, d
    // 0.125 to 0.25, and an empty stretch up to 1.0. Insert uses an absolute time and doesn't move
    // the place where the next append goes.
    seq.Append(Noted("a", 0.25f))
        .Join(Noted("b", 0.5f))
        .Append(Noted("c", 0.25f))  // after the longest so far: at 0.5
        .AppendCallback([this] { events.push_back("callback@" + Now()); })
        .Insert(0.125f, Noted("d", 0.125f))
        .AppendInterval(0.25f);
    int completions = 0;
    seq.OnComplete([&] { ++completions; });
    EXPECT_FLOAT_EQ(seq.duration(), 1.0f);

    // Seven frames reach 0.875 s, after the last event but before the interval ends at 1.0.
    Play(7, 0.125f);
    EXPECT_FALSE(seq.IsComplete()) << "the trailing interval still runs";
    Play(1, 0.125f);
    // Events of one frame must also come in timeline order: b is done before c starts, though both
    // carry 500.
    EXPECT_EQ(events, (std::vector<std::string>{"a start@125", "b start@125", "d start@125", "a done@250",
                                                "d done@250", "b done@500", "c start@500", "c done@750",
                                                "callback@750"}));
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, ElementsReadTheirStartValuesWhenTheyBegin) {
    // Scale up, then move: the move starts from wherever the object is by then.
    transform.SetLocalPosition({0, 0, 0});
    Sequence seq = Tween::Sequence();
    seq.Append(Tween::LocalMoveX(transform, 4.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveY(transform, 2.0f, 0.5f).SetEase(Ease::Linear));
    Play(2, 0.25f);
    // The first move ends exactly here, and y must not have moved yet.
    EXPECT_EQ(transform.localPosition(), Vec3(4, 0, 0));
    Play(1, 0.25f);
    EXPECT_FLOAT_EQ(transform.localPosition().y, 1.0f);
    Play(1, 0.25f);
    EXPECT_EQ(transform.localPosition(), Vec3(4, 2, 0));
}

TEST_F(SequenceTest, NestedSequencesCompleteTheirMasterWhenAllHaveArrived) {
    // A master with one sequence per coin, inserted 0.25 s apart.
    Sequence master = Tween::Sequence();
    std::vector<Sequence> coins;
    for (int i = 0; i < 3; ++i) {
        Sequence coin = Tween::Sequence();
        // Each coin lasts 1.0 s: grow and spread start together, and fly waits for the longer of
        // them, at 0.75.
        coin.Append(Noted("grow" + std::to_string(i), 0.5f))
            .Join(Noted("spread" + std::to_string(i), 0.75f))
            .Append(Noted("fly" + std::to_string(i), 0.25f))
            .AppendCallback([this, i] { events.push_back("arrive" + std::to_string(i) + "@" + Now()); });
        master.Insert(0.25f * i, coin);
        coins.push_back(coin);
    }
    bool finished = false;
    master.OnComplete([&] { finished = true; });
    // The last coin is inserted at 0.5 and lasts 1.0.
    EXPECT_FLOAT_EQ(master.duration(), 1.5f);
    Play(11, 0.125f);
    EXPECT_FALSE(finished);
    Play(1, 0.125f);
    EXPECT_TRUE(finished);
    std::vector<std::string> arrivals;
    for (auto& e : events)
        if (e.rfind("arrive", 0) == 0) arrivals.push_back(e);
    EXPECT_EQ(arrivals, (std::vector<std::string>{"arrive0@1000", "arrive1@1250", "arrive2@1500"}));
    for (auto& coin : coins) EXPECT_TRUE(coin.IsComplete());
}

TEST_F(SequenceTest, KillingANestedSequenceStopsOnlyItsPart) {
    Sequence master = Tween::Sequence();
    Sequence first = Tween::Sequence(), second = Tween::Sequence();
    first.Append(Noted("x", 0.5f)).AppendCallback([this] { events.push_back("x arrived"); });
    second.Append(Noted("y", 0.5f)).AppendCallback([this] { events.push_back("y arrived"); });
    // Both begin at 0, so they run side by side and neither has to wait for the other.
    master.Insert(0, first).Insert(0, second);
    Play(1, 0.125f);
    first.Kill();
    // Five frames in all reach 0.625 s, past the 0.5 at which both callbacks were due. The master
    // must still complete although one of its parts was killed.
    Play(4, 0.125f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "x arrived"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "y arrived"), 1);
    EXPECT_TRUE(master.IsComplete());
}

TEST_F(SequenceTest, TimeScalesMultiplyAlongTheNesting) {
    float value = 0;
    Tween inner =
        Tween::To([] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Sequence seq = Tween::Sequence();
    seq.Append(inner);
    seq.SetTimeScale(2);
    inner.SetTimeScale(2);
    Play(1, 0.125f);
    // 0.125 s times 2 for the sequence times 2 for the tween.
    EXPECT_FLOAT_EQ(value, 0.5f);
    // One more frame brings the tween to its end. The sequence completes with it, although its own
    // time is only 0.5 of a nominal 1.0.
    EXPECT_EQ(FramesUntil([&] { return seq.IsComplete(); }, 0.125f), 1);
}

TEST_F(SequenceTest, ANestedTweenSpedUpFromItsFirstStepFinishesTheSequenceEarly) {
    // The block speed rule: every fixed step sets the nested tween's time scale to 10, so a
    // 3 s nominal move lasts about 0.3 s.
    Sequence seq = Tween::Sequence();
    Tween move = Tween::LocalMoveY(transform, 1.0f, 3.0f);
    // The handle is captured by value and still controls the same tween; mutable is needed because
    // SetTimeScale changes the handle's copy in the lambda. The new scale counts from the
    // following step, since the update callback runs after the current one has advanced.
    move.OnUpdate([move]() mutable { move.SetTimeScale(10); });
    seq.Join(move);
    seq.SetUpdate(UpdateType::Fixed);
    // First step at 1×: 0.02 s, then 0.2 s per step: 0.02 + 15 × 0.2 ≥ 3.
    int steps = 0;
    seq.OnUpdate([&] { ++steps; });
    // Fifteen steps reach 0.02 + 14 * 0.2 = 2.82 s, the sixteenth 3.02 s.
    EXPECT_EQ(FramesUntil([&] { return seq.IsComplete(); }, Time::kFixedStep), 16);
    EXPECT_EQ(transform.localPosition().y, 1.0f);
    EXPECT_EQ(steps, 16);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesOnItsFirstStep) {
    Sequence seq = Tween::Sequence();
    int completions = 0;
    // Attached after creation and still called, so an empty sequence must not complete before it
    // is stepped.
    seq.OnComplete([&] { ++completions; });
    app.Step(0.125f);
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, LoopsReplayTheTimelineForwardOrBackAndForth) {
    struct Case {
        LoopType type;
        std::vector<float> xs;  // after each 0.25 s frame; two loops of a 0.5 s sequence
    };
    // The second sample falls on the loop boundary: Restart already shows the start of the next
    // pass, 0, while Yoyo turns round at 4.
    const Case cases[] = {
        {LoopType::Restart, {2, 0, 2, 4}},
        {LoopType::Yoyo, {2, 4, 2, 0}},
    };
    for (const auto& c : cases) {
        // The move reads its start value when it begins, so the position left by the previous case
        // has to be cleared.
        transform.SetLocalPosition({0, 0, 0});
        int callbacks = 0;
        Sequence seq = Tween::Sequence();
        seq.Append(Tween::LocalMoveX(transform, 4.0f, 0.5f).SetEase(Ease::Linear));
        // Lies between two frames, so it must be caught by crossing it and not by landing on it.
        // Yoyo crosses it the second time backwards, at 0.625 s overall.
        seq.InsertCallback(0.375f, [&] { ++callbacks; });
        seq.SetLoops(2, c.type);
        std::vector<float> xs;
        for (int i = 0; i < 4; ++i) {
            app.Step(0.25f);
            xs.push_back(transform.localPosition().x);
        }
        EXPECT_EQ(xs, c.xs) << ToString(c.type);
        EXPECT_TRUE(seq.IsComplete());
        EXPECT_EQ(callbacks, 2) << ToString(c.type);
    }
}

TEST_F(SequenceTest, RefusesElementsOnceItPlaysOrThatAlreadyBelongElsewhere) {
    // Must exist before the refused calls so that it sees their errors.
    LogCapture log;
    Sequence seq = Tween::Sequence();
    Tween a = Tween::LocalMoveY(transform, 1.0f, 0.5f);
    seq.Append(a);
    Sequence other = Tween::Sequence();
    other.Append(a);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already in a sequence"));
    seq.Append(seq);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can't contain itself"));
    // One step is enough to start the sequence and close it to new elements.
    app.Step(0.125f);
    seq.Append(Tween::LocalMoveX(transform, 1.0f, 0.5f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already started"));
    // The refused calls must leave both timelines as they were: one move of 0.5 s here and nothing
    // in the other.
    EXPECT_FLOAT_EQ(seq.duration(), 0.5f);
    EXPECT_FLOAT_EQ(other.duration(), 0.0f);
}

TEST_F(SequenceTest, CompletingOnKillPlaysEveryElementToItsEnd) {
    Sequence seq = Tween::Sequence();
    seq.Append(Tween::LocalMoveX(transform, 4.0f, 0.5f))
        .Append(Tween::LocalMoveY(transform, 2.0f, 0.5f))
        .AppendCallback([this] { events.push_back("callback"); });
    int completions = 0;
    seq.OnComplete([&] { ++completions; });
    // The first move is under way and the second has not begun, so the kill has to finish one and
    // run the other from its start.
    app.Step(0.125f);
    seq.Kill(/*complete=*/true);
    EXPECT_EQ(transform.localPosition(), Vec3(4, 2, 0));
    EXPECT_EQ(events, std::vector<std::string>{"callback"});
    EXPECT_EQ(completions, 1);
}

}  // namespace
