/*
 * Computes canvas scale from screen size, falling back to 1 where a size or constant factor isn't
 * positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // A 1600 x 600 screen against 800 x 600 gives ratios 2 and 1; a match of 0.5 averages their
    // logs, 1 and 0, giving about 1.41.
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWeighted = std::log2(sx) + (std::log2(sy) - std::log2(sx)) * t;
    return std::pow(2.0f, logWeighted);
}

}  // namespace engine
