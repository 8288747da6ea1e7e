#pragma once
// Alpha and input switches for a whole subtree: children multiply the alphas of the groups
// above them, and are interactable and hit by touches only when every group above allows it
// (up to a group that ignores its parents).

#include "engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public UIBehaviour {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a < 0 ? 0 : a > 1 ? 1 : a; }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// The combined effect of the enabled groups on an object and its ancestors.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Folds in the groups on one object; true when they cut off the groups above.
    bool Apply(const GameObject& object);
    static GroupState Of(const GameObject& object);
};

}  // namespace engine
