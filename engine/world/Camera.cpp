/*
 * Maps points between the world and screen pixels for both projections, and picks the camera in
 * use. Points pass through a view space centred on the camera: ScreenToWorldPoint scales pixels to
 * the view's extents at a depth, then rotates and shifts them into the world, and
 * WorldToScreenPoint undoes those steps in reverse. Both take their extents from HalfExtentsAt,
 * which keeps them inverse to each other.
 */
#include "engine/world/Camera.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"

namespace engine {

int Camera::pixelWidth() const { return app().screenWidth(); }
int Camera::pixelHeight() const { return app().screenHeight(); }

float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// Orthographic size 5 on a 1920x1080 screen gives about (8.89, 5) at any depth; in perspective
// both extents grow linearly with z from zero at the camera.
Vec2 Camera::HalfExtentsAt(float z) const {
    float halfHeight = _orthographic ? _orthographicSize : z * std::tan(_fieldOfView * 0.5f * kDegToRad);
    return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::ViewToWorld(Vec3 view) const {
    const Transform& t = transform();
    float r = t.rotationZ() * kDegToRad, c = std::cos(r), s = std::sin(r);
    Vec3 p = t.position();
    return {p.x + c * view.x - s * view.y, p.y + s * view.x + c * view.y, p.z + view.z};
}

Vec3 Camera::WorldToView(Vec3 world) const {
    const Transform& t = transform();
    float r = t.rotationZ() * kDegToRad, c = std::cos(r), s = std::sin(r);
    // The position must come off before the inverse rotation, since ViewToWorld adds it last.
    Vec3 d = world - t.position();
    return {c * d.x + s * d.y, -s * d.x + c * d.y, d.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    if (w <= 0 || h <= 0) return ViewToWorld({0, 0, screen.z});
    Vec2 half = HalfExtentsAt(screen.z);
    float nx = 2 * screen.x / w - 1, ny = 2 * screen.y / h - 1;
    return ViewToWorld({nx * half.x, ny * half.y, screen.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    Vec3 v = WorldToView(world);
    Vec2 half = HalfExtentsAt(v.z);
    // Extents vanish at a perspective camera's own depth or on a zero-width screen; returning the
    // centre avoids dividing by zero.
    if (half.x == 0 || half.y == 0) return {w * 0.5f, h * 0.5f, v.z};
    return {(v.x / half.x + 1) * 0.5f * w, (v.y / half.y + 1) * 0.5f * h, v.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    if (_orthographic) return {ScreenToWorldPoint({screen.x, screen.y, _near}), {0, 0, 1}};
    Vec3 origin = transform().position();
    // Any positive depth would give the same direction; the division below makes it unit length,
    // as Ray requires.
    Vec3 through = ScreenToWorldPoint({screen.x, screen.y, 1});
    Vec3 d = through - origin;
    float len = d.Length();
    return {origin, len > 0 ? d / len : Vec3{0, 0, 1}};
}

Camera* Camera::main() {
    App* app = App::TryCurrent();
    if (!app) return nullptr;
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    app->ForEachObject([&](GameObject& go) {
        if (go.IsDestroyPending() || !go.activeInHierarchy()) return false;
        for (Camera* cam : go.GetComponents<Camera>()) {
            if (!cam->enabled() || cam->IsDestroyPending()) continue;
            if (!first) first = cam;
            if (go.CompareTag("MainCamera")) {
                tagged = cam;
                return true;
            }
        }
        return false;
    });
    return tagged ? tagged : first;
}

}  // namespace engine
