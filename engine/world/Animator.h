#pragma once
// A state-machine animator: named states each playing a clip, moved between by triggers (hash
// the names once with `StringToHash`) and by "when this clip ends go to" links. It writes the
// clip's values every frame in the world simulation step. Unless told to keep its state, a
// disabled animator puts the animated values back and restarts from the default state.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/world/AnimationClip.h"
#include "engine/world/WorldSimulation.h"

namespace engine {

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    // When a non-looping clip ends, go to this state; empty holds the last frame.
    std::string next;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::string trigger;
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    // The first state added is the default unless another is chosen.
    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddTransition(AnimatorTransition transition);
    AnimatorController& SetDefaultState(std::string name);

    const AnimatorState* FindState(int nameHash) const;
    const AnimatorState* defaultState() const;
    const std::vector<AnimatorState>& states() const { return _states; }
    const std::vector<AnimatorTransition>& transitions() const { return _transitions; }

private:
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _default;
};

struct AnimatorStateInfo {
    int shortNameHash = 0;
    float normalizedTime = 0;  // whole cycles played plus the fraction of the current one
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

class Animator : public Component, private ISimulated {
public:
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return _controller.get(); }

    void SetTrigger(int hash);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool IsTriggerSet(int hash) const;

    // Starts a state at a normalised time (0 = start, 0.5 = halfway); the layer must be 0 or -1
    // (there is one layer). Non-finite or negative times start from 0.
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0) { Play(StringToHash(state), layer, normalizedTime); }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    bool keepAnimatorStateOnDisable() const { return _keepState; }
    void SetKeepAnimatorStateOnDisable(bool keep) { _keepState = keep; }
    float speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }

    // Advances by dt seconds and writes the pose (the world simulation calls this each frame).
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct BindingKey {
        std::string path;
        AnimatedProperty property;
        bool operator<(const BindingKey& o) const { return path != o.path ? path < o.path : property < o.property; }
    };
    void Simulate(float scaledDt, float unscaledDt) override;
    void UpdateSimulationEntry();
    void Enter(const AnimatorState* state, float time);
    void ApplyPose();
    void RestoreDefaults();
    GameObject* Resolve(const std::string& path) const;

    std::shared_ptr<const AnimatorController> _controller;
    const AnimatorState* _state = nullptr;
    float _time = 0;
    float _speed = 1;
    bool _keepState = false;
    bool _enabledInWorld = false;  // between OnEnable and OnDisable
    bool _simulated = false;       // listed in the world simulation
    std::vector<int> _triggers;
    std::map<BindingKey, AnimationKey> _defaults;  // values before the animator first wrote them
};

}  // namespace engine
