/*
 * Resolves a renderer's mask afresh on each call by walking up the parent chain, so reparenting or
 * disabling a mask needs no notification.
 */
#include "engine/world/Renderer2D.h"

#include "engine/core/GameObject.h"

namespace engine {

const SpriteMask* Renderer2D::ActiveMask() const {
    if (_maskInteraction == SpriteMaskInteraction::None) return nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto* mask : t->gameObject().GetComponents<SpriteMask>())
            if (mask->enabled() && !mask->IsDestroyPending()) return mask;
    return nullptr;
}

}  // namespace engine
