#pragma once
// Widens an orthographic camera on narrow screens so that at least `minWidth` world units stay
// visible on each side of its centre.

#include "engine/core/Component.h"

namespace KelvadoPuzzle {

class CameraScaler : public engine::Component {
public:
    float minWidth = 6;

    // The half-height that shows at least `minWidth` for this aspect ratio.
    static float FitHalfHeight(float halfHeight, float aspect, float minWidth);

protected:
    void Awake() override;
};

}  // namespace KelvadoPuzzle
