/*
 * Adjusts the orthographic size once, in Awake; later changes of aspect are not followed.
 */
#include "src/shell/core/CameraScaler.h"

#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"

namespace KelvadoPuzzle {

float CameraScaler::FitHalfHeight(float halfHeight, float aspect, float minWidth) {
    if (aspect <= 0) return halfHeight;
    // Half-height 10 at aspect 0.5 shows 5 each side, so a minimum of 6 raises it to 12.
    return minWidth > aspect * halfHeight ? minWidth / aspect : halfHeight;
}

void CameraScaler::Awake() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera || !camera->orthographic()) return;
    camera->SetOrthographicSize(FitHalfHeight(camera->orthographicSize(), camera->aspect(), minWidth));
}

}  // namespace KelvadoPuzzle
