/*
 * Works out what a canvas inherits from the canvases above it, converts points between screen and
 * world, and fits a root canvas to the screen. Sorting order and scale factor are found by
 * climbing the parents on each call, so a new parent counts at once. The root's placement sets the
 * scale factor first and derives size, position and world scale from it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// The search starts at the parent and passes over disabled canvases, so a canvas whose ancestors
// are all disabled or have none counts as a root.
Canvas* ParentCanvas(const Canvas& c) {
    for (Transform* t = c.transform().parent(); t; t = t->parent())
        if (Canvas* pc = PartsOf(t->gameObject()).canvas; pc && pc->enabled()) return pc;
    return nullptr;
}

}  // namespace

void Canvas::OnEnable() { UiSystem::Of(app()).AddCanvas(*this); }

void Canvas::OnDisable() {
    if (auto* ui = app().GetService<UiSystem>()) ui->RemoveCanvas(*this);
}

int Canvas::sortingOrder() const {
    if (_overrideSorting) return _sortingOrder;
    if (Canvas* p = ParentCanvas(*this)) return p->sortingOrder();
    return _sortingOrder;
}

float Canvas::scaleFactor() const {
    if (Canvas* p = ParentCanvas(*this)) return p->scaleFactor();
    return _scaleFactor;
}

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = ParentCanvas(*c)) c = p;
    return *c;
}

bool Canvas::drawsAsOverlay() {
    Canvas& root = rootCanvas();
    return root._renderMode == RenderMode::ScreenSpaceOverlay || !root._camera;
}

float Canvas::worldUnitsPerCanvasUnit() { return rootCanvas().transform().localScale().x; }

Vec3 Canvas::ScreenToWorld(Vec2 screen) {
    Canvas& root = rootCanvas();
    // An overlay canvas uses screen pixels as world units, so only z has to be filled in.
    if (root.drawsAsOverlay()) return {screen.x, screen.y, root.transform().position().z};
    return root._camera->ScreenToWorldPoint({screen.x, screen.y, root._planeDistance});
}

Vec2 Canvas::WorldToScreen(Vec3 world) {
    Canvas& root = rootCanvas();
    if (root.drawsAsOverlay()) return world.xy();
    return root._camera->WorldToScreenPoint(world).xy();
}

bool Canvas::UpdateRootPlacement(int screenWidth, int screenHeight) {
    auto* rt = rectTransform();
    if (!rt || screenWidth <= 0 || screenHeight <= 0) return false;
    float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        SetScaleFactor(scaler->ComputeScaleFactor(w, h));
        _referencePixelsPerUnit = scaler->referencePixelsPerUnit;
    }
    // With a 1920 x 1080 screen and a factor of 2, the canvas is 960 x 540 units; as an overlay it
    // is scaled by 2 and centred at (960, 540).
    Vec2 size{w / _scaleFactor, h / _scaleFactor};
    Vec3 worldPos{w / 2, h / 2, 0};
    float worldScale = _scaleFactor;
    float rotation = 0;
    if (!drawsAsOverlay()) {
        // The canvas fills the camera's view at the plane distance.
        Camera& cam = *_camera;
        float halfHeight = cam.orthographic()
                               ? cam.orthographicSize()
                               : _planeDistance * std::tan(cam.fieldOfView() * 0.5f * kDegToRad);
        worldPos = cam.ScreenToWorldPoint({w / 2, h / 2, _planeDistance});
        // View height in world units divided by canvas height in canvas units. With a half height
        // of 5, h = 1000 and a factor of 2 this is 0.02, so 500 units span 10 world units.
        worldScale = 2 * halfHeight * _scaleFactor / h;
        rotation = cam.transform().rotationZ();
    }

    bool changed = false;
    if (!(rt->anchorMin() == Vec2{0, 0}) || !(rt->anchorMax() == Vec2{0, 0}) || !(rt->pivot() == Vec2{0.5f, 0.5f}) ||
        !(rt->sizeDelta() == size)) {
        rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, rt->anchoredPosition(), size);
        changed = true;
    }
    // Only a local scale can be set, so the parent's scale is divided out.
    Vec3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vec3{1, 1, 1};
    Vec3 localScale{worldScale / parentScale.x, worldScale / parentScale.y, worldScale / parentScale.z};
    if (!(rt->localScale() == localScale)) {
        rt->SetLocalScale(localScale);
        changed = true;
    }
    if (rt->rotationZ() != rotation) {
        rt->SetRotationZ(rotation);
        changed = true;
    }
    // Position comes last, because Set keeps the old anchored position even when the anchors
    // change.
    if (!(rt->position() == worldPos)) {
        rt->SetPosition(worldPos);
        changed = true;
    }
    return changed;
}

void Canvas::ForceUpdateCanvases() {
    if (auto* ui = UiSystem::Current()) ui->UpdateCanvases();
}

}  // namespace engine
