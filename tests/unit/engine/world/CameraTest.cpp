/*
 * Checks how a camera maps between screen points and world points, in orthographic and perspective
 * mode, and how the main camera is chosen. The tests start from one tagged camera at z = -10 on a
 * 540x960 screen with orthographic size 5, so the visible half height is 5 and the half width is 5
 * * 540/960 = 2.8125. A screen point's z is its distance in front of the camera, so z = 10 lands
 * on the world plane z = 0.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"

using namespace engine;

namespace {

struct CameraFixture : ::testing::Test {
    App app;
    Camera* camera = nullptr;
    void SetUp() override {
        app.SetScreenSize(540, 960);
        auto& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        camera->SetOrthographicSize(5);
    }
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraFixture, KnownValuesForSizeFiveOnAPortraitScreen) {
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
    struct Case {
        Vec3 screen;
        Vec3 world;
    } cases[] = {
        {{270, 480, 10}, {0, 0, 0}},           // centre
        {{0, 0, 10}, {-2.8125f, -5, 0}},       // bottom-left corner (y grows upwards)
        {{540, 960, 10}, {2.8125f, 5, 0}},     // top-right corner
        {{540, 480, 10}, {2.8125f, 0, 0}},     // right edge
        {{270, 960, 0.3f}, {0, 5, -9.7f}},     // top edge on the near plane
    };
    // Both directions are checked against the same fixed table, because a round trip alone would
    // miss an error that cancels itself out.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
    }
}

TEST_F(CameraFixture, ConversionsRoundTripForAMovedRotatedCamera) {
    camera->transform().SetPosition({3, -2, -10});
    camera->transform().SetRotationZ(30);
    camera->SetOrthographicSize(7.5f);
    // The points lie at different depths. Depth survives in the screen point's z, which is what
    // makes the way back possible.
    for (Vec3 world : {Vec3{0, 0, 0}, Vec3{4.5f, 1.25f, 2}, Vec3{-8, 6, -3}}) {
        Vec3 screen = camera->WorldToScreenPoint(world);
        ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
    }
}

TEST_F(CameraFixture, FollowsTheScreenSize) {
    app.SetScreenSize(1080, 1080);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    // The right edge is now at 5 * 1.0 = 5, although nothing told the camera about the new screen
    // size.
    ExpectNear(camera->ScreenToWorldPoint({1080, 540, 10}), {5, 0, 0});
}

TEST_F(CameraFixture, OrthographicRayStartsOnTheNearPlaneAndLooksDownZ) {
    Ray ray = camera->ScreenPointToRay({0, 960});
    ExpectNear(ray.origin, {-2.8125f, 5, -9.7f});
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraFixture, PerspectiveRayPassesThroughTheScreenPoint) {
    camera->SetOrthographic(false);
    camera->SetFieldOfView(90);
    // Middle of the right edge. Unlike the orthographic ray, this one starts at the camera's own
    // position.
    Ray ray = camera->ScreenPointToRay({540, 480});
    ExpectNear(ray.origin, {0, 0, -10});
    // 90° vertical field: at distance 10 the half height is 10, the half width 5.625.
    Vec3 at = ray.GetPoint(10 / ray.direction.z);
    ExpectNear(at, {5.625f, 0, 0}, 1e-3f);
}

TEST_F(CameraFixture, MainPrefersAnEnabledTaggedCameraOnAnActiveObject) {
    auto& other = GameObject::Create("Other");
    auto& otherCam = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);

    // The other camera carries no tag, so it can be chosen through the fallback alone.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), &otherCam) << "falls back to the first enabled camera";
    camera->SetEnabled(true);
    camera->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &otherCam);
    other.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
