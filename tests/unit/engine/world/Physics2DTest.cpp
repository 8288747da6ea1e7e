/*
 * Casts rays at box colliders and checks which one is reported. The rays run along +z from z =
 * -10, so a box at depth z is hit at distance z + 10 and its x and y extents decide whether it is
 * hit at all. Among several hits the smallest distance wins, and equal distances go to the
 * collider created last. Enabled state, active parents, pending destruction and the object's full
 * transform are taken into account at the time of the cast. The last test reaches the same query
 * through a screen point and a camera.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics2D.h"

using namespace engine;

namespace {

struct PhysicsFixture : ::testing::Test {
    App app;
    Camera* camera = nullptr;
    void SetUp() override {
        app.SetScreenSize(540, 960);
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
    }
    BoxCollider2D& Box(const char* name, Vec3 position, Vec2 size = {1, 1}) {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        auto& c = go.AddComponent<BoxCollider2D>();
        c.SetSize(size);
        return c;
    }
    static Ray Down(float x, float y) { return {{x, y, -10}, {0, 0, 1}}; }
};

TEST_F(PhysicsFixture, HitsTheBoxUnderTheRayAndReportsItsObject) {
    // Centre (2, 1) and size 1x2 cover x from 1.5 to 2.5 and y from 0 to 2. The two misses below
    // leave that area by 0.1, one on each axis.
    auto& box = Box("Box", {2, 1, 0}, {1, 2});
    RaycastHit2D hit = Physics2D::Raycast(Down(2.4f, 1.9f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &box);
    EXPECT_EQ(hit.gameObject(), &box.gameObject());
    EXPECT_FLOAT_EQ(hit.distance, 10);
    EXPECT_FLOAT_EQ(hit.point.x, 2.4f);
    EXPECT_FALSE(Physics2D::Raycast(Down(2.6f, 1)));
    EXPECT_FALSE(Physics2D::Raycast(Down(2, 2.1f)));
}

TEST_F(PhysicsFixture, DisabledCollidersAndInactiveObjectsAreNotHit) {
    auto& disabled = Box("Disabled", {0, 0, 0});
    disabled.SetEnabled(false);
    auto& parent = GameObject::Create("Parent");
    auto& child = GameObject::Create("Child", &parent.transform());
    child.AddComponent<BoxCollider2D>();
    // The child itself stays active; its parent alone takes it out of the query.
    parent.SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast(Down(0, 0)));

    parent.SetActive(true);
    EXPECT_EQ(Physics2D::Raycast(Down(0, 0)).gameObject(), &child);
    disabled.SetEnabled(true);
    EXPECT_EQ(Physics2D::Raycast(Down(0, 0)).gameObject(), &child) << "created last among equals";
    parent.SetActive(false);
    EXPECT_EQ(Physics2D::Raycast(Down(0, 0)).collider, &disabled);
}

TEST_F(PhysicsFixture, NearestToTheCameraWinsAndTiesGoToTheLastCreated) {
    auto& far = Box("Far", {0, 0, 0});
    auto& near = Box("Near", {0, 0, -6});
    // Created after the others but farther away at distance 12, so creation order cannot beat
    // depth.
    Box("Behind", {0, 0, 2});
    EXPECT_EQ(Physics2D::Raycast(Down(0, 0)).collider, &near);
    near.SetEnabled(false);
    EXPECT_EQ(Physics2D::Raycast(Down(0, 0)).collider, &far);
    auto& twin = Box("Twin", {0, 0, 0});
    EXPECT_EQ(Physics2D::Raycast(Down(0, 0)).collider, &twin);
}

TEST_F(PhysicsFixture, CollidersBehindTheRayOriginOrBeyondMaxDistanceAreMissed) {
    Box("BehindCamera", {0, 0, -20});
    EXPECT_FALSE(Physics2D::Raycast(Down(0, 0)));
    // The distance is 50 + 10 = 60, and a limit of exactly 60 still counts as a hit.
    Box("Far", {0, 0, 50});
    EXPECT_FALSE(Physics2D::Raycast(Down(0, 0), 30));
    EXPECT_TRUE(Physics2D::Raycast(Down(0, 0), 60));
}

TEST_F(PhysicsFixture, FollowsRotationScaleOffsetAndParents) {
    auto& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({1, 0, 0});
    parent.transform().SetLocalScale(Vec3{2, 1, 1});
    auto& child = GameObject::Create("Child", &parent.transform());
    auto& box = child.AddComponent<BoxCollider2D>();
    box.SetSize({1, 0.2f});
    // Locally the box covers x from 0 to 1. Doubled and moved by the parent's position of 1, that
    // becomes 1 to 3.
    box.SetOffset({0.5f, 0});
    // Scaled by 2 in x: spans x in [1, 3] and y in [-0.1, 0.1].
    EXPECT_TRUE(Physics2D::Raycast(Down(2.9f, 0.05f)));
    EXPECT_FALSE(Physics2D::Raycast(Down(0.9f, 0)));
    // Rotated a quarter turn about z: the long side now runs along y.
    parent.transform().SetRotationZ(90);
    // The turn is about the parent at (1, 0), so the box now covers x from 0.9 to 1.1 and y from 0
    // to 2. The point (2.5, 0) lay inside before the turn and lies outside now.
    EXPECT_TRUE(Physics2D::Raycast(Down(1.05f, 1.9f)));
    EXPECT_FALSE(Physics2D::Raycast(Down(2.5f, 0)));
    // A collapsed scale contains nothing.
    parent.transform().SetLocalScale(Vec3{0, 1, 1});
    EXPECT_FALSE(Physics2D::Raycast(Down(1, 0)));
}

TEST_F(PhysicsFixture, ObjectsBeingDestroyedAreNotHit) {
    auto& box = Box("Box", {0, 0, 0});
    Destroy(box.gameObject());
    // No frame has run since Destroy, so an object that is merely marked for destruction must
    // already be skipped.
    EXPECT_FALSE(Physics2D::Raycast(Down(0, 0)));
}

TEST_F(PhysicsFixture, ScreenPointsCastThroughTheCamera) {
    auto& box = Box("TopRight", {2, 4, 0});
    // World (2, 4) on a 540x960 screen with half-height 5: x = (2/2.8125 + 1) * 270, y = (4/5 + 1) * 480.
    EXPECT_EQ(Physics2D::RaycastFromScreen(*camera, {462, 864}).collider, &box);
    // The screen centre is world (0, 0), outside the box, which covers x from 1.5 to 2.5 and y
    // from 3.5 to 4.5.
    EXPECT_FALSE(Physics2D::RaycastFromScreen(*camera, {270, 480}));
    EXPECT_EQ(Physics2D::OverlapPoint({2.2f, 4.3f}), &box);
}

}  // namespace
