#pragma once
// A small scene that shows the UI layer at work: a scaled canvas with a dialog card (title,
// wrapped rich body text, a row laid out by a horizontal group, a toggle, a slider and two
// buttons) over a dimmed backdrop. Used for screenshots and the pixel test.

#include "engine/core/Scene.h"

namespace engine {

// Builds the demo into the scene being built (register it with App::RegisterScene).
void BuildUiDemoScene(Scene& scene);

}  // namespace engine
