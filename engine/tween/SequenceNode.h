#pragma once
// Internal: a sequence node. Elements sit at fixed start times on the sequence's timeline
// (taken from their nominal durations when added); each plays at its own time scale once the
// timeline reaches it. A loop of the sequence ends once every element has completed and every
// callback has run (and a trailing interval has passed), so a sequence of sped-up elements
// ends early and one of slowed-down elements waits for them.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace engine::detail {

class SequenceNode final : public TweenNode {
public:
    struct Entry {
        std::shared_ptr<TweenNode> node;  // or, for a callback entry, none
        std::function<void()> callback;
        double start = 0;
        double windowEnd = -1;  // timeline time at which the element completed going forward
        bool fired = false;
    };

    std::vector<Entry> entries;
    double timelineEnd = 0;
    double lastStart = 0;
    double intervalEnd = 0;  // end of the last appended interval

    bool IsSequence() const override { return true; }
    double BodyDuration() const override { return timelineEnd; }

    void Advance(double delta) override;
    void SeekTo(double pos) override;
    void Complete() override;
    void ReleaseCallbacks() override;
    void ForEachNode(const std::function<void(const std::shared_ptr<TweenNode>&)>& f) override;

protected:
    void EndChildren(bool silently) override;

private:
    bool PlayingBackwards() const { return loopType == LoopType::Yoyo && completedLoops % 2 == 1; }
    bool StepForward(double& delta);
    bool StepBackward(double& delta);
    void StartLeg();
    void ShowAt(double u);
    void RewindChildren();

    double _legClock = 0;   // time into the current loop
    double _legLength = 0;  // how long the last forward loop took
};

}  // namespace engine::detail
