#pragma once
// Base of the UI components: the notifications a UI element receives from its rectangle and
// its place in the hierarchy, so graphics and layouts can mark themselves dirty instead of
// polling every frame.

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class UIBehaviour : public Component {
public:
    // The object's rectangle (nullptr when the object has a plain transform).
    RectTransform* rectTransform() const;

protected:
    friend class RectTransform;
    // The width or height of this object's rectangle changed.
    virtual void OnRectTransformDimensionsChange() {}
    // This object moved to another parent.
    virtual void OnTransformParentChanged() {}
    // A child was added, removed, activated, deactivated or moved among its siblings.
    virtual void OnTransformChildrenChanged() {}
};

}  // namespace engine
