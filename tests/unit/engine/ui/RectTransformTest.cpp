#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/world/Camera.h"

using namespace engine;
using namespace ui_test;

namespace {

void ExpectVec(Vec3 a, Vec3 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CanvasScaler, MatchesWidthAndHeightInLogSpace) {
    struct Case {
        float w, h, match, expected;
    };
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f},
        {540, 960, 0.5f, 0.5f},
        {2160, 1920, 0.0f, 2.0f},             // width only
        {2160, 1920, 1.0f, 1.0f},             // height only
        {2160, 1920, 0.5f, std::sqrt(2.0f)},  // geometric mean, not the arithmetic one
        {1080, 3840, 0.5f, std::sqrt(2.0f)},
        {720, 1280, 0.5f, 720.0f / 1080.0f},
    };
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.SetScaleWithScreenSize({1080, 1920}, c.match);
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.w, c.h), c.expected, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    EXPECT_EQ(scaler.ComputeScaleFactor(100, 100), 2);
}

// A top-centre bar under a scaled overlay canvas lands at the same screen place at any size.
TEST(RectTransform, AnchorsAndPivotUnderTheScalerAtSeveralScreenSizes) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1080, 1920}, Case{540, 960}, Case{1440, 2560}, Case{1080, 2400}, Case{1536, 2048}}) {
        UiApp ui(c.w, c.h);
        Canvas& canvas = ui::CreateCanvas("Canvas");
        ui::AddScaler(canvas, {1080, 1920}, 0.5f);
        RectTransform& bar = ui::CreateRect("Toast", &canvas.transform());
        // Anchored and pivoted at the top centre, 760 x 120, 120 units below the top edge.
        bar.Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {760, 120});
        Canvas::ForceUpdateCanvases();

        float scale = canvas.scaleFactor();
        auto& root = static_cast<RectTransform&>(canvas.transform());
        EXPECT_NEAR(root.width() * scale, c.w, 0.01f);
        EXPECT_NEAR(root.height() * scale, c.h, 0.01f);
        auto corners = bar.GetWorldCorners();  // overlay world space is screen pixels
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ExpectVec(corners[1], {c.w / 2.0f - 380 * scale, c.h - 120 * scale, 0});
        ExpectVec(corners[3], {c.w / 2.0f + 380 * scale, c.h - 240 * scale, 0});
    }
}

TEST(RectTransform, StretchOffsetsAndSizeDeltaAgree) {
    UiApp ui(1000, 1000);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    Canvas::ForceUpdateCanvases();
    RectTransform& panel = ui::CreateRect("Panel", &canvas.transform());
    panel.SetAnchors({0.08f, 0.5f}, {0.92f, 0.5f});
    panel.SetSizeDelta({0, 360});
    EXPECT_FLOAT_EQ(panel.width(), 840);
    EXPECT_FLOAT_EQ(panel.height(), 360);

    panel.Stretch();
    panel.SetOffsets({10, 20}, {-30, -40});
    EXPECT_FLOAT_EQ(panel.width(), 960);
    EXPECT_FLOAT_EQ(panel.height(), 940);
    EXPECT_EQ(panel.offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(panel.offsetMax(), (Vec2{-30, -40}));
    EXPECT_EQ(panel.sizeDelta(), (Vec2{-40, -60}));

    // Children follow a parent that changes size; a child's own anchored values stay.
    RectTransform& child = ui::CreateRect("Child", &panel);
    child.Set({1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50});
    Vec3 before = child.GetWorldCorners()[2];
    panel.SetOffsetMax({-130, -40});
    Vec3 after = child.GetWorldCorners()[2];
    EXPECT_NEAR(after.x, before.x - 100, 0.01f);
    EXPECT_EQ(child.anchoredPosition(), (Vec2{-5, -5}));

    // Moving by world position updates the anchored position.
    child.SetPosition(child.position() + Vec3{7, 0, 0});
    EXPECT_NEAR(child.anchoredPosition().x, 2, 0.01f);

    child.SetSizeWithCurrentAnchors(Axis::Horizontal, 80);
    EXPECT_FLOAT_EQ(child.width(), 80);
}

TEST(RectTransform, ReparentingKeepsTheLocalLayout) {
    UiApp ui(1000, 1000);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    Canvas::ForceUpdateCanvases();
    RectTransform& a = ui::CreateRect("A", &canvas.transform());
    a.Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
    RectTransform& view = ui::CreateRect("View", nullptr);
    view.Stretch();
    view.SetParent(&a, false);
    EXPECT_FLOAT_EQ(view.width(), 200);
    EXPECT_EQ(view.anchoredPosition(), (Vec2{0, 0}));
}

// A camera-mode canvas fills the camera's view in the board plane: UI world positions are the
// board's world positions.
TEST(Canvas, CameraModePlacesTheCanvasInTheBoardPlane) {
    UiApp ui(1080, 1920);
    GameObject& camObject = GameObject::Create("Camera");
    camObject.transform().SetPosition({1, 2, -10});
    auto& cam = camObject.AddComponent<Camera>();
    cam.SetOrthographicSize(8);
    Canvas& canvas = ui::CreateCanvas("Canvas", &cam);
    ui::AddScaler(canvas, {1080, 1920}, 0.5f);
    RectTransform& corner = ui::CreateRect("Corner", &canvas.transform());
    corner.Set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    Canvas::ForceUpdateCanvases();

    EXPECT_NEAR(canvas.transform().position().z, 0, 1e-4f);
    EXPECT_NEAR(canvas.worldUnitsPerCanvasUnit(), 16.0f / 1920.0f, 1e-6f);
    // The top-right corner of the canvas is the top-right corner of the camera's view.
    Vec3 topRight = corner.GetWorldCorners()[2];
    ExpectVec(topRight, cam.ScreenToWorldPoint({1080, 1920, 10}), 1e-3f);
    // Screen points and world points convert both ways through the canvas.
    Vec3 w = canvas.ScreenToWorld({540, 960});
    ExpectVec(w, {1, 2, 0}, 1e-4f);
    Vec2 s = canvas.WorldToScreen(corner.position());
    EXPECT_NEAR(s.x, 1080, 0.01f);
    EXPECT_NEAR(s.y, 1920, 0.01f);

    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(corner, {1030, 1870}, local));
    EXPECT_NEAR(local.x, -50, 0.01f);  // pivot at the top-right corner
    EXPECT_NEAR(local.y, -50, 0.01f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(corner, {1030, 1870}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(corner, {900, 1870}));

    // The canvas follows the camera when it zooms.
    cam.SetOrthographicSize(4);
    ui.Step();
    ExpectVec(corner.GetWorldCorners()[2], cam.ScreenToWorldPoint({1080, 1920, 10}), 1e-3f);
}

TEST(Canvas, NestedCanvasTakesItsParentsOrderUnlessItOverrides) {
    UiApp ui;
    Canvas& canvas = ui::CreateCanvas("Canvas");
    canvas.SetSortingOrder(5);
    RectTransform& bar = ui::CreateRect("Bar", &canvas.transform());
    Canvas& nested = bar.gameObject().AddComponent<Canvas>();
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(&nested.rootCanvas(), &canvas);
    EXPECT_EQ(nested.sortingOrder(), 5);
    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(32767);
    EXPECT_EQ(nested.sortingOrder(), 32767);
}

}  // namespace
