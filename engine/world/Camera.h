#pragma once
// A camera looking down +z (from negative z towards the board), rotated only about z. Its
// view follows the app's screen size. Screen points use the convention the game code was
// written for: pixels from the bottom-left corner, y growing upwards. The render and input
// modules convert to and from SDL's top-left, y-down pixels at their boundary.

#include "engine/core/Component.h"
#include "engine/world/Geometry.h"

namespace engine {

class Camera : public Component {
public:
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool o) { _orthographic = o; }
    // Half of the visible height in world units.
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float s) { _orthographicSize = s; }
    // Vertical field of view in degrees (perspective cameras only).
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float nearClipPlane() const { return _near; }
    void SetNearClipPlane(float d) { _near = d; }
    Color backgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }

    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the screen.
    float aspect() const;

    // `screen.z` is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The result's z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Orthographic: starts on the near plane and runs along +z. Perspective: from the camera
    // through the point.
    Ray ScreenPointToRay(Vec2 screen) const;

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera; nullptr when there is none.
    static Camera* main();

private:
    Vec3 ViewToWorld(Vec3 view) const;
    Vec3 WorldToView(Vec3 world) const;
    // Half extents of the view at distance z from the camera.
    Vec2 HalfExtentsAt(float z) const;

    bool _orthographic = true;
    float _orthographicSize = 5;
    float _fieldOfView = 60;
    float _near = 0.3f;
    Color _background{0.19f, 0.30f, 0.47f, 1};
};

}  // namespace engine
