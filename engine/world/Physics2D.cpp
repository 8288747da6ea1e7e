/*
 * Answers ray and point queries by testing each live box collider in turn, with no spatial index.
 * Both queries go through ForEachLiveCollider, which does the filtering, and keep the best
 * candidate so far in a local, so nothing persists between calls. Without a current app they find
 * nothing.
 */
#include "engine/world/Physics2D.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"

namespace engine {

GameObject* RaycastHit2D::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

namespace {

template <class F>
void ForEachLiveCollider(F&& f) {
    App* app = App::TryCurrent();
    if (!app) return;
    app->ForEachObject([&](GameObject& go) {
        if (go.IsDestroyPending() || !go.activeInHierarchy()) return false;
        for (BoxCollider2D* c : go.GetComponents<BoxCollider2D>())
            if (c->enabled() && !c->IsDestroyPending()) f(*c);
        return false;
    });
}

// Later creation wins ties; instance ids grow in creation order.
bool Better(float distance, const BoxCollider2D& c, const RaycastHit2D& best) {
    if (!best.collider) return true;
    // Exact float comparison is enough here: colliders at the same z get the same distance from
    // the same ray, so they tie exactly and the id decides.
    if (distance != best.distance) return distance < best.distance;
    return c.GetInstanceID() > best.collider->GetInstanceID();
}

}  // namespace

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float maxDistance) {
    RaycastHit2D best;
    ForEachLiveCollider([&](BoxCollider2D& c) {
        // Every collider lies in the plane z = its object's z (rotation is about z only).
        float planeZ = c.transform().position().z;
        float distance;
        // A ray almost parallel to the plane would divide by nearly zero, so it counts only when
        // its origin already lies in the plane.
        if (std::abs(ray.direction.z) < 1e-9f) {
            if (std::abs(ray.origin.z - planeZ) > 1e-6f) return;
            distance = 0;  // a ray lying in the plane is treated as hitting at its origin
        } else {
            // Origin z -10, direction z 1 and plane z 0 give 10. A plane behind the origin gives a
            // negative distance, which the next check drops.
            distance = (planeZ - ray.origin.z) / ray.direction.z;
        }
        if (distance < 0 || distance > maxDistance) return;
        Vec3 point = ray.GetPoint(distance);
        if (!c.OverlapPoint(point.xy())) return;
        if (Better(distance, c, best)) best = {&c, point, distance};
    });
    return best;
}

RaycastHit2D Physics2D::RaycastFromScreen(const Camera& camera, Vec2 screenPoint) {
    return GetRayIntersection(camera.ScreenPointToRay(screenPoint));
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
    BoxCollider2D* found = nullptr;
    ForEachLiveCollider([&](BoxCollider2D& c) {
        if (c.OverlapPoint(world) && (!found || c.GetInstanceID() > found->GetInstanceID())) found = &c;
    });
    return found;
}

}  // namespace engine
