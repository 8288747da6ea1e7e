/*
 * Plays elements and callbacks on one timeline as a single tween. Advance spends the delay, then
 * hands the rest of the step to StepForward or StepBackward, which move the elements and leave
 * unused time in delta for the next loop. A forward loop records when each element completed
 * (windowEnd) and how long the loop took (_legLength); a backward yo-yo loop replays those
 * records, so it needs a forward loop before it. Callbacks may end the sequence, so IsAlive is
 * tested again after steps that can run them.
 */
#include "engine/tween/SequenceNode.h"

#include <algorithm>

namespace engine::detail {

void SequenceNode::Advance(double delta) {
    if (!IsAlive()) return;
    if (TargetLost()) return Drop();
    const double before = position;
    position += delta;
    double remaining = delta;
    if (before < delay) {
        if (position + kTweenEpsilon < delay) return;
        // Only the part of the step past the delay plays: with delay 0.5, going from 0.4 to 0.7
        // leaves 0.2.
        remaining = std::max(0.0, position - delay);
    }
    if (!started) {
        started = true;
        Invoke(onStart);
        if (!IsAlive()) return;
    }
    bool finished = false;
    for (int legs = 0;; ++legs) {
        const bool legDone = PlayingBackwards() ? StepBackward(remaining) : StepForward(remaining);
        if (!IsAlive()) return;
        if (!legDone) break;
        // Counted before StartLeg, because the parity of completedLoops decides the direction of
        // the next yo-yo loop.
        ++completedLoops;
        Invoke(onStepComplete);
        if (!IsAlive()) return;
        if (loops >= 0 && completedLoops >= std::max(loops, 1)) {
            finished = true;
            break;
        }
        StartLeg();
        // An instant timeline plays one loop per step instead of spinning.
        if (remaining <= kTweenEpsilon || _legLength <= kTweenEpsilon || legs >= 64) break;
    }
    Invoke(onUpdate);
    if (finished && IsAlive()) Finish();
}

bool SequenceNode::StepForward(double& delta) {
    const double sOld = _legClock;
    const double sNew = sOld + delta;
    _legClock = sNew;
    // Elements are never added once a sequence plays, so entries stay put during callbacks.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (sNew + kTweenEpsilon < e.start) continue;
        if (!e.node) {
            if (!e.fired) {
                // Set before the call, so a Complete made inside the callback doesn't run it a
                // second time.
                e.fired = true;
                Invoke(e.callback);
                if (!IsAlive()) return false;
            }
            continue;
        }
        TweenNode& n = *e.node;
        if (!n.IsAlive()) continue;
        // An element gets only the time since its start: a step from 0.9 to 1.2 gives one starting
        // at 1.0 a share of 0.2, or 0.4 at time scale 2.
        const double share = std::max(0.0, sNew - std::max(sOld, e.start));
        n.Advance(share * n.timeScale);
        if (!IsAlive()) return false;
        if (n.completed && e.windowEnd < 0) e.windowEnd = std::max(e.start, sNew);
    }
    delta = 0;
    if (sNew + kTweenEpsilon < intervalEnd) return false;
    for (const Entry& e : entries)
        if (e.node ? e.node->IsAlive() : !e.fired) return false;
    // Time past the end carries into the next loop, unless elements ran late.
    if (sOld + kTweenEpsilon < timelineEnd) delta = std::max(0.0, sNew - timelineEnd);
    // With timelineEnd 1.0, a step from 0.9 to 1.25 that ends the loop carries 0.25 over and
    // records length 1.0; sped-up elements that are done at 0.6 record 0.6.
    _legLength = sNew - delta;
    return true;
}

// The clock still counts up while u, the place on the timeline, runs down: with length 2, a clock
// going from 0.5 to 0.8 moves u from 1.5 to 1.2.
bool SequenceNode::StepBackward(double& delta) {
    const double uOld = _legLength - _legClock;
    const double clock = _legClock + delta;
    const bool done = clock + kTweenEpsilon >= _legLength;
    // Clamped so that uNew ends at exactly 0, which lets a callback at start 0 run.
    _legClock = done ? _legLength : clock;
    const double uNew = _legLength - _legClock;
    for (std::size_t i = entries.size(); i-- > 0;) {
        Entry& e = entries[i];
        if (!e.node) {
            if (uOld > e.start && uNew <= e.start) {
                Invoke(e.callback);
                if (!IsAlive()) return false;
            }
            continue;
        }
        if (e.node->killed || e.windowEnd < 0) continue;
        if (uNew >= e.windowEnd || uOld <= e.start) continue;  // not inside its window this step
        const double span = e.windowEnd - e.start;
        const double f = span <= 0 ? 0.0 : std::clamp((uNew - e.start) / span, 0.0, 1.0);
        // In a window from 1 to 2, u = 1.25 seeks to a quarter of the element's full duration,
        // whatever time scale it ran at.
        e.node->SeekTo(f * e.node->FullDuration());
        if (!IsAlive()) return false;
    }
    delta = done ? std::max(0.0, clock - _legLength) : 0;
    return done;
}

void SequenceNode::StartLeg() {
    _legClock = 0;
    // A backward loop must keep windowEnd, which StepBackward reads.
    if (PlayingBackwards()) return;
    if (loopType == LoopType::Restart) RewindChildren();
    for (Entry& e : entries) {
        e.windowEnd = -1;
        e.fired = false;
    }
}

void SequenceNode::RewindChildren() {
    // Latest first, so where elements share a property the earliest one's start value stays.
    for (std::size_t i = entries.size(); i-- > 0;)
        if (entries[i].node && !entries[i].node->killed) entries[i].node->SeekTo(0);
}

void SequenceNode::ShowAt(double u) {
    for (std::size_t i = entries.size(); i-- > 0;) {
        Entry& e = entries[i];
        if (!e.node || e.node->killed) continue;
        double f = 0;
        if (e.windowEnd >= 0) {
            const double span = e.windowEnd - e.start;
            f = span <= 0 ? (u >= e.start ? 1.0 : 0.0) : std::clamp((u - e.start) / span, 0.0, 1.0);
        }
        e.node->SeekTo(f * e.node->FullDuration());
    }
}

void SequenceNode::SeekTo(double pos) {
    if (killed) return;
    if (TargetLost()) return Drop();
    const double full = FullDuration();
    position = std::clamp(pos, 0.0, full);
    // Recomputed on every seek, so going back from the end makes a completed element playable
    // again; Restart loops rely on this.
    completed = loops >= 0 && position + kTweenEpsilon >= full;
    if (!started) return;
    const double u = position - delay;
    if (u <= kTweenEpsilon) {
        // The loop records are wiped but started stays true, so a replay doesn't run onStart
        // again.
        RewindChildren();
        completedLoops = 0;
        _legClock = 0;
        for (Entry& e : entries) {
            e.windowEnd = -1;
            e.fired = false;
        }
        return;
    }
    // Played back inside a yo-yo: each element shows the span of time it ran forward in.
    ShowAt(completed ? _legLength : u);
}

void SequenceNode::Complete() {
    if (!IsAlive()) return;
    if (TargetLost()) return Drop();
    if (!started) {
        started = true;
        Invoke(onStart);
        if (!IsAlive()) return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.node) {
            if (!e.fired) {
                e.fired = true;
                Invoke(e.callback);
            }
        } else {
            e.node->Complete();
        }
        if (!IsAlive()) return;
    }
    // An even number of yo-yo loops ends where it began.
    if (loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0) RewindChildren();
    if (loops >= 0) {
        completedLoops = std::max(loops, 1);
        position = FullDuration();
    }
    Invoke(onUpdate);
    if (IsAlive()) Finish();
}

void SequenceNode::EndChildren(bool silently) {
    for (Entry& e : entries) {
        if (!e.node) continue;
        if (silently)
            e.node->EndSilently();
        else
            e.node->Kill();
    }
}

// Clearing a callback destroys what it captured; a captured handle to this sequence would
// otherwise keep the node alive.
void SequenceNode::ReleaseCallbacks() {
    TweenNode::ReleaseCallbacks();
    for (Entry& e : entries) {
        e.callback = nullptr;
        if (e.node) e.node->ReleaseCallbacks();
    }
}

void SequenceNode::ForEachNode(const std::function<void(const std::shared_ptr<TweenNode>&)>& f) {
    for (Entry& e : entries) {
        if (!e.node) continue;
        f(e.node);
        e.node->ForEachNode(f);
    }
}

}  // namespace engine::detail
