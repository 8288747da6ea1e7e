/*
 * Builds tweens and sequences and gives callers handles to control them. A factory creates a node,
 * fills in its duration and target, and registers it with the current TweenManager; the settings
 * then write straight into that shared node, so they can be chained and do nothing on an empty
 * handle. Sequence methods place existing nodes on a SequenceNode's timeline and mark them nested.
 * A sequence has to be built before it first plays, because positions and lengths are worked out
 * as elements are added.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/SequenceNode.h"

namespace engine {
namespace {

// A reference already empty gets a handle that reads as destroyed, so its tween drops at its
// first step like any other whose target died.
std::shared_ptr<ObjectHandle> HandleOf(const Ref<Transform>& target) {
    if (Transform* t = target.Get()) return t->Handle();
    return std::make_shared<ObjectHandle>();
}

// Returns the node so a factory can wrap it in a handle in one expression. Sequence() registers by
// itself because it needs the pointer with its derived type.
std::shared_ptr<detail::TweenNode> Register(std::shared_ptr<detail::TweenNode> node) {
    TweenManager::Current().Register(node);
    return node;
}

}  // namespace

const char* ToString(LoopType type) {
    return type == LoopType::Yoyo ? "Yoyo" : "Restart";
}

const char* ToString(UpdateType type) {
    switch (type) {
        case UpdateType::Normal:
            return "Normal";
        case UpdateType::Fixed:
            return "Fixed";
        case UpdateType::Unscaled:
            return "Unscaled";
    }
    return "Unknown";
}

// --- settings -------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (_node) _node->ease = ease;
    return *this;
}

// The overshoot stays on the node: a later call to the one-argument form changes the ease and
// leaves it in place.
Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (_node) {
        _node->ease = ease;
        _node->overshoot = overshoot;
    }
    return *this;
}

// A negative delay counts as 0. Set the delay before adding the tween to a sequence, since Insert
// measures the full duration once.
Tween& Tween::SetDelay(float seconds) {
    if (_node) _node->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!_node) return *this;
    if (_node->nested && loops < 0) {
        Log::Warning("A tween inside a sequence can't loop forever; it plays once.");
        loops = 1;
    }
    // Any negative count is stored as -1, forever, and 0 becomes 1, so the stored value is either
    // -1 or at least 1.
    _node->loops = loops < 0 ? -1 : std::max(loops, 1);
    _node->loopType = type;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    // Negative scales become 0, at which the tween's clock gets no time; it can't run backwards
    // this way.
    if (IsActive()) _node->timeScale = std::max(0.0f, scale);
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
    if (_node) _node->updateType = type;
    return *this;
}

// Changes which object the tween is found and dropped by, not what it animates: the getter and
// setter keep the object they captured.
Tween& Tween::SetTarget(const Object& target) {
    if (_node) _node->target = target.Handle();
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (_node) _node->relative = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> f) {
    if (_node) _node->onStart = std::move(f);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
    if (_node) _node->onUpdate = std::move(f);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
    if (_node) _node->onStepComplete = std::move(f);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
    if (_node) _node->onComplete = std::move(f);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
    if (_node) _node->onKill = std::move(f);
    return *this;
}

// --- control --------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    // A callback may reassign the very handle this was called on: hold the node.
    auto node = _node;
    if (!node || !node->IsAlive()) return;
    if (complete)
        node->KillCompleting();
    else
        node->Kill();
}

void Tween::Pause() {
    if (_node) _node->paused = true;
}

void Tween::Play() {
    if (_node) _node->paused = false;
}

Task<> Tween::AsTask() const {
    return _node ? _node->NewWaiter() : Task<>();
}

// --- transforms -----------------------------------------------------------------------------

Tween Tween::Move(Ref<Transform> target, Vec3 to, float duration) {
    // The lambdas hold a bare pointer that doesn't keep the transform alive and is null for an
    // empty reference. They rely on the target handle, through which the tween is dropped before
    // it reads or writes through t. The other transform tweens work the same way.
    Transform* t = target.Get();
    return Make<Vec3>(
        HandleOf(target), [t] { return t->position(); }, [t](Vec3 p) { t->SetPosition(p); }, to, duration);
}

Tween Tween::LocalMove(Ref<Transform> target, Vec3 to, float duration) {
    Transform* t = target.Get();
    return Make<Vec3>(
        HandleOf(target), [t] { return t->localPosition(); }, [t](Vec3 p) { t->SetLocalPosition(p); }, to,
        duration);
}

// One axis of a position; the other two are read afresh on every step, so whatever else moves
// them meanwhile is kept.
template <float Vec3::*Axis, bool Local>
Tween Tween::AxisMove(const Ref<Transform>& target, float to, float duration) {
    // Local must pick the same space in the getter and the setter, or the start value wouldn't
    // match what is written. Example for the x axis: if the position is (1, 2, 0) and the step's
    // value is 3, the setter writes (3, 2, 0), so a MoveX and a MoveY can run on one transform
    // together.
    Transform* t = target.Get();
    auto get = [t] { return (Local ? t->localPosition() : t->position()).*Axis; };
    auto set = [t](float v) {
        Vec3 p = Local ? t->localPosition() : t->position();
        p.*Axis = v;
        if (Local)
            t->SetLocalPosition(p);
        else
            t->SetPosition(p);
    };
    return Make<float>(HandleOf(target), get, set, to, duration);
}

Tween Tween::MoveX(Ref<Transform> target, float to, float duration) {
    return AxisMove<&Vec3::x, false>(target, to, duration);
}
Tween Tween::MoveY(Ref<Transform> target, float to, float duration) {
    return AxisMove<&Vec3::y, false>(target, to, duration);
}
Tween Tween::MoveZ(Ref<Transform> target, float to, float duration) {
    return AxisMove<&Vec3::z, false>(target, to, duration);
}
Tween Tween::LocalMoveX(Ref<Transform> target, float to, float duration) {
    return AxisMove<&Vec3::x, true>(target, to, duration);
}
Tween Tween::LocalMoveY(Ref<Transform> target, float to, float duration) {
    return AxisMove<&Vec3::y, true>(target, to, duration);
}
Tween Tween::LocalMoveZ(Ref<Transform> target, float to, float duration) {
    return AxisMove<&Vec3::z, true>(target, to, duration);
}

// The node reads its start position when it starts up, not here, so the duration and target can
// still be filled in after it is made. The false selects world space; LocalPath passes true.
Tween Tween::Path(Ref<Transform> target, std::vector<Vec3> waypoints, float duration, PathOptions options) {
    auto node = detail::MakePathNode(target.Get(), false, std::move(waypoints), options);
    node->duration = std::max(0.0f, duration);
    node->target = HandleOf(target);
    return Tween(Register(std::move(node)));
}

Tween Tween::LocalPath(Ref<Transform> target, std::vector<Vec3> waypoints, float duration,
                       PathOptions options) {
    auto node = detail::MakePathNode(target.Get(), true, std::move(waypoints), options);
    node->duration = std::max(0.0f, duration);
    node->target = HandleOf(target);
    return Tween(Register(std::move(node)));
}

Tween Tween::RotateZ(Ref<Transform> target, float degrees, float duration) {
    Transform* t = target.Get();
    return Make<float>(
        HandleOf(target), [t] { return t->rotationZ(); }, [t](float a) { t->SetRotationZ(a); }, degrees,
        duration);
}

Tween Tween::LocalRotateZ(Ref<Transform> target, float degrees, float duration) {
    Transform* t = target.Get();
    return Make<float>(
        HandleOf(target), [t] { return t->localRotationZ(); }, [t](float a) { t->SetLocalRotationZ(a); },
        degrees, duration);
}

// The angle is added to the one found at the start: from 30, a turn by 90 ends at 120.
Tween Tween::LocalRotateZBy(Ref<Transform> target, float degrees, float duration) {
    return LocalRotateZ(std::move(target), degrees, duration).SetRelative();
}

// Every axis goes to the same value rather than being multiplied by it: (1, 2, 1) scaled to 3 ends
// at (3, 3, 3).
Tween Tween::Scale(Ref<Transform> target, float to, float duration) {
    return Scale(std::move(target), Vec3{to, to, to}, duration);
}

Tween Tween::Scale(Ref<Transform> target, Vec3 to, float duration) {
    Transform* t = target.Get();
    return Make<Vec3>(
        HandleOf(target), [t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, to,
        duration);
}

Tween Tween::ShakePosition(Ref<Transform> target, float duration, Vec3 strength, ShakeOptions options) {
    TweenManager& manager = TweenManager::Current();
    // A given seed makes the shake repeatable; the manager is asked for one only when the options
    // carry none.
    const std::uint64_t seed = options.seed ? *options.seed : manager.NextSeed();
    auto node = detail::MakeShakeNode(target.Get(), false, strength, options, seed);
    // Must be set before the tween starts, because the shake works out its number of turns from
    // it: a vibrato of 10 over 0.5 seconds gives 5 segments.
    node->duration = std::max(0.0f, duration);
    node->target = HandleOf(target);
    return Tween(Register(std::move(node)));
}

Tween Tween::ShakeLocalPosition(Ref<Transform> target, float duration, Vec3 strength, ShakeOptions options) {
    TweenManager& manager = TweenManager::Current();
    const std::uint64_t seed = options.seed ? *options.seed : manager.NextSeed();
    auto node = detail::MakeShakeNode(target.Get(), true, strength, options, seed);
    node->duration = std::max(0.0f, duration);
    node->target = HandleOf(target);
    return Tween(Register(std::move(node)));
}

// --- values and timing ----------------------------------------------------------------------

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter returns the constant, so the tween starts at `from`. The empty target means no
    // object's destruction drops it; use SetTarget when onValue touches an object that may go
    // away.
    return Make<float>(
        {}, [from] { return from; }, std::move(onValue), to, duration);
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback) {
    // A bare node serves as the timer: the wait is its duration and the callback is its
    // onComplete. So OnComplete on the returned handle replaces the callback, and SetDelay adds to
    // the wait: a call after 2 seconds with a delay of 1 runs after 3.
    auto node = std::make_shared<detail::TweenNode>();
    node->duration = std::max(0.0f, delay);
    node->ease = Ease::Linear;
    node->onComplete = std::move(callback);
    return Tween(Register(std::move(node)));
}

// The sequence is registered while still empty, so its elements have to be added before the
// manager first steps it.
engine::Sequence Tween::Sequence() {
    auto node = std::make_shared<detail::SequenceNode>();
    TweenManager::Current().Register(node);
    return engine::Sequence(std::move(node));
}

int Tween::Kill(const Object& target, bool complete) {
    return TweenManager::Current().Kill(target, complete);
}

int Tween::KillAll(bool complete) {
    return TweenManager::Current().KillAll(complete);
}

bool Tween::IsTweening(const Object& target) {
    return TweenManager::Current().IsTweening(target);
}

// --- sequences ------------------------------------------------------------------------------

Sequence::Sequence(std::shared_ptr<detail::SequenceNode> node) : Tween(std::move(node)) {}

// The cast is unchecked and relies on the constructors, which take a SequenceNode or leave the
// handle empty; an empty handle gives null.
detail::SequenceNode* Sequence::Seq() const {
    return static_cast<detail::SequenceNode*>(node().get());
}

// Returns the reason why nothing can be added, or null when building is allowed. The empty test
// comes first because the others read the node. A nested sequence is closed as well, since its
// parent has already measured its length.
const char* Sequence::Unbuildable() const {
    detail::SequenceNode* seq = Seq();
    if (!seq) return "the sequence handle is empty";
    if (!seq->IsAlive() || seq->HasStartedPlaying()) return "the sequence has already started";
    if (seq->nested) return "the sequence is already nested in another";
    return nullptr;
}

// The first reason found is kept and logged, which is why the branch for an existing problem is
// empty. Longer cycles are stopped too: once b is inside a, b is nested and accepts no elements,
// so a can't be added to it.
bool Sequence::CanAdd(const Tween& tween) const {
    detail::SequenceNode* seq = Seq();
    const auto& other = tween.node();
    const char* problem = Unbuildable();
    if (problem) {
    } else if (!other)
        problem = "the tween handle is empty";
    else if (other.get() == seq)
        problem = "a sequence can't contain itself";
    else if (!other->IsAlive() || other->HasStartedPlaying())
        problem = "the tween has already started";
    else if (other->nested)
        problem = "the tween is already in a sequence";
    if (problem) Log::Error("Can't add to the sequence: {0}.", problem);
    return problem == nullptr;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (!CanAdd(tween)) return *this;
    detail::SequenceNode* seq = Seq();
    const auto& child = tween.node();
    if (child->loops < 0) {
        Log::Warning("A tween inside a sequence can't loop forever; it plays once.");
        // Has to happen before FullDuration is read below, so the timeline grows by a finite
        // length.
        child->loops = 1;
    }
    // From here on the tween can't join another sequence, and SetLoops no longer lets it loop
    // forever.
    child->nested = true;
    const double at = std::max(0.0f, time);
    seq->entries.push_back({child, {}, at});
    seq->lastStart = at;
    // The time scale plays no part in placing elements. Example: append 1 second, join 1.5, append
    // 1: the starts are 0, 0 and 1.5, and timelineEnd goes 1, 1.5, 2.5.
    seq->timelineEnd = std::max(seq->timelineEnd, at + child->FullDuration());
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    return Seq() ? Insert(static_cast<float>(Seq()->timelineEnd), tween) : *this;
}

// lastStart is moved only by Insert, so callbacks and intervals don't count: after a tween at 0
// and an appended callback, a joined tween still starts at 0.
Sequence& Sequence::Join(const Tween& tween) {
    return Seq() ? Insert(static_cast<float>(Seq()->lastStart), tween) : *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (const char* problem = Unbuildable()) {
        Log::Error("Can't add a callback to the sequence: {0}.", problem);
        return *this;
    }
    detail::SequenceNode* seq = Seq();
    const double at = std::max(0.0f, time);
    // A null node marks the entry as a callback. It has no length, so it stretches the timeline
    // only as far as its own time.
    seq->entries.push_back({nullptr, std::move(callback), at});
    seq->timelineEnd = std::max(seq->timelineEnd, at);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return Seq() ? InsertCallback(static_cast<float>(Seq()->timelineEnd), std::move(callback)) : *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (const char* problem = Unbuildable()) {
        Log::Error("Can't add an interval to the sequence: {0}.", problem);
        return *this;
    }
    detail::SequenceNode* seq = Seq();
    seq->timelineEnd += std::max(0.0f, seconds);
    // StepForward doesn't end a loop before this time, even if the elements finish early: a
    // 1-second tween at time scale 2 followed by a 0.5 interval is done at 0.5, but the loop lasts
    // until 1.5.
    seq->intervalEnd = seq->timelineEnd;
    return *this;
}

}  // namespace engine
