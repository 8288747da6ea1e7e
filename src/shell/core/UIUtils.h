#pragma once
// Screen-shape rules of the UI: wider than 9:16 counts as a wide (tablet-like) screen, on
// which canvases match the screen height instead of its width.

#include "engine/ui/CanvasScaler.h"
#include "engine/world/Camera.h"

namespace KelvadoPuzzle {

struct UIUtils {
    static constexpr float PortraitAspect = 0.5625f;  // 9:16

    static bool IsWideAspect(float widthOverHeight) { return widthOverHeight > PortraitAspect; }
    static bool IsWideScreen(const engine::Camera& camera) { return IsWideAspect(camera.aspect()); }
    // Match height (1) on wide screens, width (0) otherwise, by the screen's pixel size.
    static void MatchSize(engine::CanvasScaler& scaler);
};

}  // namespace KelvadoPuzzle
