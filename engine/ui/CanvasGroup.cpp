/*
 * Folds canvas groups upwards from an object, multiplying alphas and and-ing flags, until an
 * object has a group that ignores its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiParts.h"

namespace engine {

bool GroupState::Apply(const GameObject& object) {
    bool stop = false;
    for (const CanvasGroup* g : PartsOf(object).groups) {
        if (!g->enabled()) continue;
        alpha *= g->alpha();
        interactable = interactable && g->interactable();
        blocksRaycasts = blocksRaycasts && g->blocksRaycasts();
        // The loop still finishes, so the other enabled groups on this object count too.
        stop = stop || g->ignoreParentGroups();
    }
    return stop;
}

GroupState GroupState::Of(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (s.Apply(t->gameObject())) break;
    return s;
}

}  // namespace engine
