#pragma once
// Internal: the nodes behind `Tween` and `Sequence` handles, and how a node steps through its
// delay, loops and callbacks. Game code uses the handles in Tween.h.
//
// A node keeps its own clock (`position`, delay included). Roots are advanced by the manager,
// nested nodes by their sequence, each by the delta of its parent scaled by its own time scale,
// so rates multiply along the nesting.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine {
class Transform;
}

namespace engine::detail {

// Sums of float frame times must count as whole durations (3 frames of 0.1 s complete 0.3 s).
inline constexpr double kTweenEpsilon = 1e-6;

// Settings the manager shares with its nodes (nodes may outlive it through handles).
struct TweenConfig {
    bool safeMode = true;
};

class TweenNode {
public:
    TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    virtual ~TweenNode() = default;

    // --- settings
    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    float overshoot = kBackOvershoot;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    float timeScale = 1;
    UpdateType updateType = UpdateType::Normal;
    bool relative = false;
    std::shared_ptr<ObjectHandle> target;  // none: the tween has no target
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::shared_ptr<const TweenConfig> config;

    // --- state
    double position = 0;
    int completedLoops = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool nested = false;

    bool IsAlive() const { return !killed && !completed; }
    bool TargetLost() const { return target && !target->object; }
    virtual bool IsSequence() const { return false; }
    virtual double BodyDuration() const { return duration; }
    // Delay plus every loop; infinite for endless loops.
    double FullDuration() const;
    bool HasStartedPlaying() const { return started || position > 0; }

    // Moves this node forward by `delta` seconds of its own time.
    virtual void Advance(double delta);
    // Shows the state at `pos` without callbacks; used when a sequence rewinds or plays back.
    virtual void SeekTo(double pos);
    // Jumps to the end, with the start, update and completion callbacks.
    virtual void Complete();
    // Ends without completing: the kill callback runs and awaiters resume.
    void Kill();
    // Jumps to the end and completes, then runs the kill callback.
    void KillCompleting();
    // Safe mode: the target is gone. Ends silently; awaiters still resume.
    void Drop();
    // Ends without any callback; awaiters still resume.
    void EndSilently();
    Task<> NewWaiter();
    // Once a top-level node has ended for good: frees every callback, breaking cycles such as
    // a callback that holds its own tween's handle.
    virtual void ReleaseCallbacks();
    // Calls f for this node and every node nested in it.
    virtual void ForEachNode(const std::function<void(const std::shared_ptr<TweenNode>&)>&) {}

protected:
    virtual void Startup() {}
    virtual void Apply(float /*eased*/) {}
    virtual void EndChildren(bool silently) { (void)silently; }
    void Render(bool atEnd, bool withCallbacks);
    void Finish();
    void Invoke(const std::function<void()>& f);
    void ResolveWaiters();

private:
    std::vector<TaskCompletionSource<>> _waiters;
};

// --- values a getter/setter tween can animate -----------------------------------------------

inline float AddValues(float a, float b) {
    return a + b;
}
inline Vec2 AddValues(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 AddValues(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color AddValues(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

inline float LerpValues(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 LerpValues(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 LerpValues(Vec3 a, Vec3 b, float t) {
    return Vec3::Lerp(a, b, t);
}
inline Color LerpValues(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

template <class V>
concept TweenValue = requires(V a, V b, float t) {
    { LerpValues(a, b, t) } -> std::same_as<V>;
    { AddValues(a, b) } -> std::same_as<V>;
};

template <TweenValue V>
class ValueTween final : public TweenNode {
public:
    std::function<V()> getter;
    std::function<void(V)> setter;
    V end{};

protected:
    void Startup() override {
        _start = getter();
        if (relative) end = AddValues(_start, end);
    }
    // The exact start and end values at the ends, whatever rounding the blend would give.
    void Apply(float t) override { setter(t == 0 ? _start : t == 1 ? end : LerpValues(_start, end, t)); }
    void ReleaseCallbacks() override {
        TweenNode::ReleaseCallbacks();
        getter = nullptr;
        setter = nullptr;
    }

private:
    V _start{};
};

std::shared_ptr<TweenNode> MakePathNode(Transform* transform, bool local, std::vector<Vec3> waypoints,
                                        PathOptions options);
std::shared_ptr<TweenNode> MakeShakeNode(Transform* transform, bool local, Vec3 strength,
                                         ShakeOptions options, std::uint64_t seed);

}  // namespace engine::detail
