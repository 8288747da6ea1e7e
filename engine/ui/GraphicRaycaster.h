#pragma once
// Lets the graphics of its canvas receive touches. Only canvases that carry an enabled
// raycaster are hit-tested; a nested canvas needs its own.

#include "engine/ui/UIBehaviour.h"

namespace engine {

class GraphicRaycaster : public UIBehaviour {};

}  // namespace engine
