#pragma once
// Clips the drawing and the touches of everything below it to its own rectangle (the viewport
// of a scroll view). Clipping is by the rectangle's world bounds.

#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectMask2D : public UIBehaviour {};

}  // namespace engine
