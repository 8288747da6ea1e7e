/*
 * Plays one clip at a time on a game object, chosen by a small state machine. The controller holds
 * the states and transitions; the animator holds the current state, its time, the pending triggers
 * and the property values found before its first write to them. Each simulation call runs Step,
 * which takes at most one triggered transition, advances the time, moves a finished clip on to its
 * next state and writes the pose. Changing the controller puts the saved values back, and so does
 * disabling unless _keepState is set.
 */
#include "engine/world/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/world/SpriteRenderer.h"

namespace engine {

// --- controller ---------------------------------------------------------------------------

AnimatorController& AnimatorController::AddState(AnimatorState state) {
    _states.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    _transitions.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    _default = std::move(name);
    return *this;
}

// Linear search that hashes each name as it goes. If two names are equal or collide, the state
// added first wins.
const AnimatorState* AnimatorController::FindState(int nameHash) const {
    for (const auto& s : _states)
        if (Animator::StringToHash(s.name) == nameHash) return &s;
    return nullptr;
}

const AnimatorState* AnimatorController::defaultState() const {
    // A default name that matches no state falls back to the first state added, and an empty
    // controller gives null.
    if (!_default.empty())
        if (auto* s = FindState(Animator::StringToHash(_default))) return s;
    return _states.empty() ? nullptr : &_states.front();
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == shortNameHash; }

// --- animator -------------------------------------------------------------------------------

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms.
    std::uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps values from 0x80 up from being sign-extended, so the hash
    // does not depend on whether char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Undoes the old controller's writes first, so that the values captured under the new one are
    // the object's own and not a half-played pose.
    RestoreDefaults();
    _controller = std::move(controller);
    _state = nullptr;
    _time = 0;
    _triggers.clear();
    UpdateSimulationEntry();
}

// Without a controller there is nothing to step: such an animator costs nothing per frame.
void Animator::UpdateSimulationEntry() {
    bool wanted = _enabledInWorld && _controller;
    // Acting only on a change lets OnEnable, OnDisable and SetController all call this without
    // adding the animator twice.
    if (wanted == _simulated) return;
    _simulated = wanted;
    if (wanted) WorldSimulation::For(app()).Add(*this, *this);
    else WorldSimulation::For(app()).Remove(*this);
}

void Animator::SetTrigger(int hash) {
    // A trigger is held once: setting it again before it is used does not queue a second
    // transition.
    if (!IsTriggerSet(hash)) _triggers.push_back(hash);
}

void Animator::ResetTrigger(int hash) { std::erase(_triggers, hash); }

bool Animator::IsTriggerSet(int hash) const { return std::find(_triggers.begin(), _triggers.end(), hash) != _triggers.end(); }

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    // Only layers above 0 are refused; a negative layer plays on the single layer.
    if (layer > 0) {
        Log::Warning("Animator on {0} has one layer; layer {1} ignored.", gameObject().name(), layer);
        return;
    }
    const AnimatorState* state = _controller ? _controller->FindState(stateHash) : nullptr;
    if (!state) {
        Log::Warning("Animator on {0} has no state with hash {1}.", gameObject().name(), stateHash);
        return;
    }
    if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
    // The start is a fraction of the clip: 0.5 on a clip of length 2 starts at time 1.
    Enter(state, normalizedTime * state->clip.length);
    // Shows the new pose at once instead of waiting for the next step.
    ApplyPose();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    // Before the first step no state has been entered, so the one that step would enter is
    // reported.
    const AnimatorState* s = _state ? _state : (_controller ? _controller->defaultState() : nullptr);
    if (!s) return {};
    float len = s->clip.length;
    // The normalized time is not wrapped for loops: after two and a half passes it reads 2.5. A
    // clip without length reports 0.
    return {StringToHash(s->name), len > 0 ? _time / len : 0, len, s->clip.loop};
}

void Animator::OnEnable() {
    _enabledInWorld = true;
    UpdateSimulationEntry();
}

void Animator::OnDisable() {
    _enabledInWorld = false;
    UpdateSimulationEntry();
    // With _keepState set, the state, time, triggers and current pose survive, and playback
    // resumes from there when enabled again.
    if (_keepState) return;
    RestoreDefaults();
    _state = nullptr;
    _time = 0;
    _triggers.clear();
}

void Animator::Simulate(float scaledDt, float) { Step(scaledDt); }

void Animator::Enter(const AnimatorState* state, float time) {
    // Points at a state owned by the controller, so it must not outlive it; SetController clears
    // it for that reason.
    _state = state;
    _time = time;
}

void Animator::Step(float dt) {
    if (!_controller) return;
    // The default state is entered lazily, on the first step after a reset. It is still null if
    // the controller has no states.
    if (!_state) Enter(_controller->defaultState(), 0);
    if (!_state) return;
    // At most one trigger transition per step, in declaration order.
    for (const AnimatorTransition& tr : _controller->transitions()) {
        // An empty `from` matches whatever state is current.
        if (!tr.from.empty() && tr.from != _state->name) continue;
        if (tr.to == _state->name && !tr.canTransitionToSelf) continue;
        int hash = StringToHash(tr.trigger);
        if (!IsTriggerSet(hash)) continue;
        const AnimatorState* target = _controller->FindState(StringToHash(tr.to));
        // Skipping before ResetTrigger leaves the trigger set, so a later transition with a known
        // target can still use it.
        if (!target) continue;
        ResetTrigger(hash);
        Enter(target, 0);
        dt = 0;  // the new state shows its first frame
        break;
    }
    _time += dt * _speed * _state->speed;
    float len = _state->clip.length;
    // A finished one-shot clip hands over to `next` at time 0, dropping any overshoot. Without a
    // `next` it stays in this state and ApplyPose holds the last frame.
    if (!_state->clip.loop && len > 0 && _time >= len && !_state->next.empty()) {
        if (const AnimatorState* next = _controller->FindState(StringToHash(_state->next))) Enter(next, 0);
    }
    ApplyPose();
}

// An empty path means the animated object; a child that cannot be found gives null, and callers
// skip it.
GameObject* Animator::Resolve(const std::string& path) const {
    if (path.empty()) return &gameObject();
    Transform* t = transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

namespace {

AnimationKey Read(GameObject& go, AnimatedProperty p) {
    Transform& t = go.transform();
    switch (p) {
        case AnimatedProperty::LocalPosition: return AnimationKey::Of(0, t.localPosition());
        case AnimatedProperty::LocalScale: return AnimationKey::Of(0, t.localScale());
        case AnimatedProperty::LocalRotationZ: return AnimationKey::Of(0, t.localRotationZ());
        case AnimatedProperty::SpriteColor:
            // Without a sprite renderer a default colour is returned, and Write does nothing for
            // such an object.
            if (auto* sr = go.GetComponent<SpriteRenderer>()) return AnimationKey::Of(0, sr->color());
            return AnimationKey::Of(0, Color{});
    }
    return {};
}

void Write(GameObject& go, AnimatedProperty p, const AnimationKey& k) {
    Transform& t = go.transform();
    const float* v = k.value;
    switch (p) {
        case AnimatedProperty::LocalPosition: t.SetLocalPosition({v[0], v[1], v[2]}); break;
        case AnimatedProperty::LocalScale: t.SetLocalScale(Vec3{v[0], v[1], v[2]}); break;
        case AnimatedProperty::LocalRotationZ: t.SetLocalRotationZ(v[0]); break;
        case AnimatedProperty::SpriteColor:
            if (auto* sr = go.GetComponent<SpriteRenderer>()) sr->SetColor({v[0], v[1], v[2], v[3]});
            break;
    }
}

}  // namespace

void Animator::ApplyPose() {
    if (!_state) return;
    const AnimationClip& clip = _state->clip;
    float t = _time;
    // _time itself is never wrapped or clamped here. For length 2 and time 5, a loop samples at 1
    // and a one-shot stays at 2.
    if (clip.length > 0) t = clip.loop ? std::fmod(_time, clip.length) : std::min(_time, clip.length);
    for (const AnimationTrack& track : clip.tracks) {
        GameObject* target = Resolve(track.path);
        if (!target) continue;
        BindingKey key{track.path, track.property};
        // Captured just before the first write to this path and property; reading again later
        // would save an animated value as the default.
        if (!_defaults.count(key)) _defaults[key] = Read(*target, track.property);
        Write(*target, track.property, track.Sample(t));
    }
    // Runs after the tracks, so it can override them. What it changes outside the tracked
    // properties is not saved and RestoreDefaults will not undo it.
    if (clip.custom) clip.custom(gameObject(), t);
}

void Animator::RestoreDefaults() {
    for (const auto& [key, value] : _defaults)
        if (GameObject* target = Resolve(key.path)) Write(*target, key.property, value);
    // Emptying the map makes the next pose capture afresh, picking up changes made to the object
    // in the meantime.
    _defaults.clear();
}

}  // namespace engine
