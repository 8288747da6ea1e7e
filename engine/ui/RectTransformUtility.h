#pragma once
// Conversions between screen pixels (bottom-left origin) and UI rectangles, through the
// canvas the rectangle belongs to (its camera for camera-mode canvases).

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct RectTransformUtility {
    // The screen point in the rectangle's local coordinates; false when it has no canvas.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen);
    // Where a world point (a UI element's or a sprite's) shows on the screen.
    static Vec2 WorldToScreenPoint(const RectTransform& anyInCanvas, Vec3 world);
};

}  // namespace engine
