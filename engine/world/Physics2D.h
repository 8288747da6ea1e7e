#pragma once
// Ray casts into the 2D physics scene: the box colliders of the loaded scenes. Only enabled
// colliders on active objects that are not being destroyed count. The hit is the collider
// nearest the camera along the ray (the smallest distance from the ray's origin, so for a
// camera looking down +z the smallest z); ties go to the collider created last.

#include "engine/world/Geometry.h"

namespace engine {

class BoxCollider2D;
class Camera;
class GameObject;
class Transform;

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vec3 point;
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const;
    Transform* transform() const;
};

class Physics2D {
public:
    static RaycastHit2D GetRayIntersection(const Ray& ray, float maxDistance = kInfinity);
    static RaycastHit2D Raycast(const Ray& ray, float maxDistance = kInfinity) { return GetRayIntersection(ray, maxDistance); }
    // The ray from the camera through a screen point (bottom-left origin, y up).
    static RaycastHit2D RaycastFromScreen(const Camera& camera, Vec2 screenPoint);
    // The topmost (last created) collider containing a world point, ignoring depth.
    static BoxCollider2D* OverlapPoint(Vec2 world);
};

}  // namespace engine
