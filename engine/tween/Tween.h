#pragma once
// The tweening facility: tweens that animate a value from where it is to an end value over a
// duration, with an ease, delay, loops, callbacks and a per-tween time scale; sequences that
// chain and overlap them; delayed calls; shakes. Tweens start on their own and are driven by
// the app's TweenManager.
//
//   auto t = Tween::LocalMoveY(transform(), 2.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f)
//                .OnComplete([] { ... });
//   auto seq = Tween::Sequence();
//   seq.Append(a).Join(b).Insert(0.2f, c).AppendCallback(f);
//   co_await seq.AsTask();      // resumes when it completes or is killed
//   Tween::Kill(transform());   // every tween whose target is exactly that transform
//
// Timing: a tween's clock advances by the frame's delta (scaled, unscaled, or each fixed step's
// length) times its time scale, and it completes on the first step on which its clock reaches
// delay + duration × loops; that step delivers the end value exactly. Start values are read
// when the delay is over. A tween whose target is destroyed is dropped before it touches it
// (awaiters resume; no callback runs). Tweens run on inactive objects too.
//
// Clocks: normal tweens take the frame's scaled delta in the tween phase, unscaled ones its real
// delta; fixed-step tweens advance by the step length in each fixed step, and the frame loop
// counts fixed steps on unscaled time, so they ignore the global time scale. A tween
// created during a pass is first advanced by the next pass of its kind.

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

class Sequence;
class Transform;
namespace detail {
class SequenceNode;
}

// Targets the convenience tweens below can animate, by the members they offer.
template <class T>
concept AlphaTweenable = std::derived_from<T, Object> && requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept ColorTweenable = std::derived_from<T, Object> && requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <class T>
concept AnchoredTweenable = std::derived_from<T, Object> && requires(T& t, Vec2 p) {
    { t.anchoredPosition() } -> std::convertible_to<Vec2>;
    t.SetAnchoredPosition(p);
};

// A handle to a tween. Copies refer to the same tween; a handle stays usable after its tween
// ended (then every control is a no-op). A default handle refers to nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : _node(std::move(node)) {}

    // --- settings: chain them where the tween is made -----------------------------------
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetDelay(float seconds);
    // Loops: a count, or -1 for forever (not inside sequences, where it counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Multiplies this tween's speed; may change while it plays. For a tween in a sequence it
    // multiplies with the sequence's own. No-op once the tween ended.
    Tween& SetTimeScale(float scale);
    // Which clock drives a top-level tween; tweens in a sequence follow the sequence.
    Tween& SetUpdate(UpdateType type);
    // The object Kill(target) finds it by and whose destruction drops it.
    Tween& SetTarget(const Object& target);
    // The end value counts from the start value (by, not to).
    Tween& SetRelative(bool relative = true);

    // --- callbacks (one each; setting one again replaces it) ----------------------------
    Tween& OnStart(std::function<void()> f);         // once, when the delay is over
    Tween& OnUpdate(std::function<void()> f);        // after every step
    Tween& OnStepComplete(std::function<void()> f);  // at the end of every loop
    Tween& OnComplete(std::function<void()> f);      // once it has played to the end
    Tween& OnKill(std::function<void()> f);          // when killed (also when killed completing)

    // --- control ------------------------------------------------------------------------
    // Stops it. Without `complete` no completion callback runs; with it the tween first jumps
    // to its end and completes. Awaiters resume either way.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    // Completes when the tween completes or ends any other way (killed, target destroyed).
    Task<> AsTask() const;

    // --- state --------------------------------------------------------------------------
    bool IsValid() const { return _node != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // Neither completed nor killed yet.
    bool IsActive() const { return _node && _node->IsAlive(); }
    bool IsPlaying() const { return IsActive() && !_node->paused; }
    bool IsComplete() const { return _node && _node->completed; }
    bool IsKilled() const { return _node && _node->killed; }
    float duration() const { return _node ? static_cast<float>(_node->BodyDuration()) : 0.0f; }
    float delay() const { return _node ? _node->delay : 0.0f; }
    float timeScale() const { return _node ? _node->timeScale : 1.0f; }
    Ease ease() const { return _node ? _node->ease : kDefaultEase; }
    int completedLoops() const { return _node ? _node->completedLoops : 0; }
    // Time into the tween (delay included), in its own seconds.
    float elapsed() const { return _node ? static_cast<float>(_node->position) : 0.0f; }

    friend bool operator==(const Tween& a, const Tween& b) { return a._node == b._node; }

    // --- transforms -----------------------------------------------------------------------
    static Tween Move(Ref<Transform> target, Vec3 to, float duration);
    static Tween MoveX(Ref<Transform> target, float to, float duration);
    static Tween MoveY(Ref<Transform> target, float to, float duration);
    static Tween MoveZ(Ref<Transform> target, float to, float duration);
    static Tween LocalMove(Ref<Transform> target, Vec3 to, float duration);
    static Tween LocalMoveX(Ref<Transform> target, float to, float duration);
    static Tween LocalMoveY(Ref<Transform> target, float to, float duration);
    static Tween LocalMoveZ(Ref<Transform> target, float to, float duration);
    // Through the waypoints along straight lines, from wherever the target is at the start.
    static Tween Path(Ref<Transform> target, std::vector<Vec3> waypoints, float duration,
                      PathOptions options = {});
    static Tween LocalPath(Ref<Transform> target, std::vector<Vec3> waypoints, float duration,
                           PathOptions options = {});
    // Rotation about z to an absolute angle in degrees, counted through (so 0 → 540 turns
    // one and a half times); the "By" form adds to the current angle.
    static Tween RotateZ(Ref<Transform> target, float degrees, float duration);
    static Tween LocalRotateZ(Ref<Transform> target, float degrees, float duration);
    static Tween LocalRotateZBy(Ref<Transform> target, float degrees, float duration);
    // Local scale.
    static Tween Scale(Ref<Transform> target, float to, float duration);
    static Tween Scale(Ref<Transform> target, Vec3 to, float duration);
    // Shakes the position around where it is and ends exactly there. Linear unless eased.
    static Tween ShakePosition(Ref<Transform> target, float duration, Vec3 strength,
                               ShakeOptions options = {});
    static Tween ShakeLocalPosition(Ref<Transform> target, float duration, Vec3 strength,
                                    ShakeOptions options = {});

    // --- anything with a getter and a setter -------------------------------------------------
    // float, Vec2, Vec3 or Color. Without SetTarget the tween has no target.
    template <detail::TweenValue V>
    static Tween To(std::type_identity_t<std::function<V()>> getter,
                    std::type_identity_t<std::function<void(V)>> setter, V to, float duration);
    // A number from `from` to `to`, handed to `onValue` on every step.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

    // Alpha through `alpha()`/`SetAlpha`, or else the alpha of `color()`/`SetColor`.
    template <class T>
    requires AlphaTweenable<T> || ColorTweenable<T>
    static Tween Fade(T& target, float alpha, float duration);
    template <ColorTweenable T>
    static Tween ColorTo(T& target, Color to, float duration);
    // A UI rectangle's anchored position, through `anchoredPosition()`/`SetAnchoredPosition`.
    template <AnchoredTweenable T>
    static Tween AnchorPos(T& target, Vec2 to, float duration);
    template <AnchoredTweenable T>
    static Tween AnchorPosX(T& target, float to, float duration);
    template <AnchoredTweenable T>
    static Tween AnchorPosY(T& target, float to, float duration);

    // --- timing -----------------------------------------------------------------------------
    // Calls `callback` after `delay` seconds (of real time with SetUpdate(UpdateType::Unscaled)).
    static Tween DelayedCall(float delay, std::function<void()> callback);
    static engine::Sequence Sequence();

    // --- all tweens of the current app ----------------------------------------------------
    static int Kill(const Object& target, bool complete = false);
    template <class T>
    static int Kill(const Ref<T>& target, bool complete = false) {
        T* p = target.Get();
        return p ? Kill(static_cast<const Object&>(*p), complete) : 0;
    }
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);

protected:
    const std::shared_ptr<detail::TweenNode>& node() const { return _node; }

private:
    friend class Sequence;
    template <float Vec3::*Axis, bool Local>
    static Tween AxisMove(const Ref<Transform>& target, float to, float duration);

    template <class V>
    static Tween Make(std::shared_ptr<ObjectHandle> target, std::function<V()> getter,
                      std::function<void(V)> setter, V to, float duration);

    std::shared_ptr<detail::TweenNode> _node;
};

// A timeline of tweens, callbacks and gaps, itself a tween (it can loop, be delayed, nested in
// another sequence, killed and awaited). Build it before it first steps: elements added later,
// or elements that already started, are refused with an error line. Where an element sits is
// fixed when it is added, from the nominal durations before it; its own time scale changes how
// fast it plays. The sequence completes once every element has completed and every callback
// has run (and a trailing interval has passed): sped-up elements end it early.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceNode> node);

    // After everything so far.
    Sequence& Append(const Tween& tween);
    // Together with the element added last.
    Sequence& Join(const Tween& tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);
    Sequence& AppendInterval(float seconds);

private:
    detail::SequenceNode* Seq() const;
    const char* Unbuildable() const;
    bool CanAdd(const Tween& tween) const;
};

// --- templates --------------------------------------------------------------------------------

template <class V>
Tween Tween::Make(std::shared_ptr<ObjectHandle> target, std::function<V()> getter,
                  std::function<void(V)> setter, V to, float duration) {
    auto node = std::make_shared<detail::ValueTween<V>>();
    node->getter = std::move(getter);
    node->setter = std::move(setter);
    node->end = to;
    node->duration = duration > 0 ? duration : 0;
    node->target = std::move(target);
    TweenManager::Current().Register(node);
    return Tween(std::move(node));
}

template <detail::TweenValue V>
Tween Tween::To(std::type_identity_t<std::function<V()>> getter,
                std::type_identity_t<std::function<void(V)>> setter, V to, float duration) {
    return Make<V>({}, std::move(getter), std::move(setter), to, duration);
}

template <class T>
requires AlphaTweenable<T> || ColorTweenable<T> Tween Tween::Fade(T& target, float alpha, float duration) {
    T* t = &target;
    if constexpr (AlphaTweenable<T>) {
        return Make<float>(
            t->Handle(), [t] { return static_cast<float>(t->alpha()); }, [t](float a) { t->SetAlpha(a); },
            alpha, duration);
    } else {
        return Make<float>(
            t->Handle(), [t] { return static_cast<Color>(t->color()).a; },
            [t](float a) { t->SetColor(static_cast<Color>(t->color()).WithAlpha(a)); }, alpha, duration);
    }
}

template <ColorTweenable T>
Tween Tween::ColorTo(T& target, Color to, float duration) {
    T* t = &target;
    return Make<Color>(
        t->Handle(), [t] { return static_cast<Color>(t->color()); }, [t](Color c) { t->SetColor(c); }, to,
        duration);
}

template <AnchoredTweenable T>
Tween Tween::AnchorPos(T& target, Vec2 to, float duration) {
    T* t = &target;
    return Make<Vec2>(
        t->Handle(), [t] { return static_cast<Vec2>(t->anchoredPosition()); },
        [t](Vec2 p) { t->SetAnchoredPosition(p); }, to, duration);
}

template <AnchoredTweenable T>
Tween Tween::AnchorPosX(T& target, float to, float duration) {
    T* t = &target;
    return Make<float>(
        t->Handle(), [t] { return static_cast<Vec2>(t->anchoredPosition()).x; },
        [t](float x) {
            Vec2 p = t->anchoredPosition();
            t->SetAnchoredPosition({x, p.y});
        },
        to, duration);
}

template <AnchoredTweenable T>
Tween Tween::AnchorPosY(T& target, float to, float duration) {
    T* t = &target;
    return Make<float>(
        t->Handle(), [t] { return static_cast<Vec2>(t->anchoredPosition()).y; },
        [t](float y) {
            Vec2 p = t->anchoredPosition();
            t->SetAnchoredPosition({p.x, y});
        },
        to, duration);
}

}  // namespace engine
