/*
 * Turns a node's clock into what it shows: Advance, SeekTo and Complete set position, then Render
 * finds the loop and the fraction within it, eases that and hands it to Apply. Finish, Kill and
 * EndSilently set their flag before running callbacks or awaiters, so a kill from inside one finds
 * the node already ended. Callbacks may also end the node during Render, so Advance and Complete
 * check IsAlive again before finishing.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Log.h"

namespace engine::detail {

double TweenNode::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + BodyDuration() * std::max(loops, 1);
}

void TweenNode::Advance(double delta) {
    if (!IsAlive()) return;
    if (TargetLost()) return Drop();
    position += delta;
    const double full = FullDuration();
    const bool done = position + kTweenEpsilon >= full;
    if (done) position = full;
    Render(done, true);
    if (done && IsAlive()) Finish();
}

void TweenNode::SeekTo(double pos) {
    if (killed) return;
    if (TargetLost()) return Drop();
    const double full = FullDuration();
    position = std::clamp(pos, 0.0, full);
    // A completed node comes back to life when it is moved to before its end; a killed one does
    // not.
    completed = loops >= 0 && position + kTweenEpsilon >= full;
    // Nothing was shown before the start, so there is nothing to put back.
    if (started) Render(completed, false);
}

void TweenNode::Complete() {
    if (!IsAlive()) return;
    if (TargetLost()) return Drop();
    // An endless tween has no end to jump to, so it keeps its position and Render shows the end of
    // the current loop.
    if (loops >= 0) position = FullDuration();
    Render(true, true);
    if (IsAlive()) Finish();
}

void TweenNode::Render(bool atEnd, bool withCallbacks) {
    if (!started) {
        if (!atEnd && position + kTweenEpsilon < delay) return;
        started = true;
        Startup();
        if (withCallbacks) {
            Invoke(onStart);
            if (!IsAlive()) return;
        }
    }
    const double t = std::max(0.0, position - delay);
    const int lastLoop = std::max(loops, 1) - 1;
    int loop = 0;
    double frac = 1;
    if (duration <= 0) {
        loop = loops < 0 ? 0 : lastLoop;
    } else if (atEnd) {
        loop = loops < 0 ? static_cast<int>(std::floor(t / duration)) : lastLoop;
    } else {
        double q = t / duration;
        // On a loop boundary up to rounding, so that the boundary frame is the same every run.
        if (const double r = std::round(q); std::abs(q - r) * duration < kTweenEpsilon) q = r;
        // With delay 0.5, duration 1 and position 2.75, q is 2.25: loop 2 (the third), a quarter
        // of the way in.
        loop = static_cast<int>(std::floor(q));
        frac = q - loop;
        if (loops >= 0 && loop > lastLoop) {
            loop = lastLoop;
            frac = 1;
        }
    }
    // Odd loops of a yoyo run backwards, so one with two loops ends at 0, where it began.
    const float p = static_cast<float>(loopType == LoopType::Yoyo && loop % 2 == 1 ? 1 - frac : frac);
    Apply(EaseValue(ease, p, overshoot));

    const int finishedLoops = atEnd || duration <= 0 ? loop + 1 : loop;
    if (!withCallbacks) {
        completedLoops = finishedLoops;
        return;
    }
    Invoke(onUpdate);
    // A long frame can pass several loops: with endless loops of 0.1 s and no delay, a first delta
    // of 0.35 runs onStepComplete three times, unless a callback ends the node.
    while (IsAlive() && completedLoops < finishedLoops) {
        ++completedLoops;
        Invoke(onStepComplete);
    }
}

void TweenNode::Finish() {
    completed = true;
    Invoke(onComplete);
    ResolveWaiters();
}

void TweenNode::Kill() {
    if (!IsAlive()) return;
    killed = true;
    EndChildren(false);
    Invoke(onKill);
    ResolveWaiters();
}

void TweenNode::KillCompleting() {
    if (!IsAlive()) return;
    Complete();
    // Complete may have dropped the node, or a callback may have killed it; completed is then
    // false and onKill is not run from here.
    if (completed) Invoke(onKill);
}

void TweenNode::Drop() {
    if (!IsAlive()) return;
    if (config && !config->safeMode)
        Log::Warning("A tween's target was destroyed while it ran; the tween was dropped.");
    EndSilently();
}

void TweenNode::EndSilently() {
    if (!IsAlive()) return;
    killed = true;
    EndChildren(true);
    ResolveWaiters();
}

void TweenNode::ReleaseCallbacks() {
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
}

Task<> TweenNode::NewWaiter() {
    if (!IsAlive()) return {};
    _waiters.emplace_back();
    return _waiters.back().GetTask();
}

void TweenNode::ResolveWaiters() {
    // Awaiters may run anything when they resume, including new waits on this node.
    auto waiters = std::move(_waiters);
    _waiters.clear();
    for (auto& w : waiters) w.TrySetResult();
}

void TweenNode::Invoke(const std::function<void()>& f) {
    if (!f) return;
    // Exceptions stop here so that the steps after a callback, such as resuming awaiters, still
    // happen.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in a tween callback: {0}", e.what());
    } catch (...) {
        Log::Error("Exception in a tween callback.");
    }
}

}  // namespace engine::detail
