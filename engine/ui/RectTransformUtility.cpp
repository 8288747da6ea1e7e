/*
 * Finds the canvas above a rectangle and lets it convert between screen pixels and world space,
 * adding the rectangle's own transform for local points.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local) {
    Canvas* canvas = rect.gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return false;
    // `local` is written only on success, so callers must check the result first.
    local = rect.InverseTransformPoint(canvas->ScreenToWorld(screen)).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect.rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const RectTransform& anyInCanvas, Vec3 world) {
    Canvas* canvas = anyInCanvas.gameObject().GetComponentInParent<Canvas>();
    // Without a canvas, world x and y pass through unchanged.
    return canvas ? canvas->WorldToScreen(world) : world.xy();
}

}  // namespace engine
