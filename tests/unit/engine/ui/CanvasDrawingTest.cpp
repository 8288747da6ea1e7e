/*
 * Renders small scenes into a 200 by 200 offscreen target and reads single pixels back, to check
 * the order, blending, fading and clipping of canvases. DrawFixture supplies the app, the target
 * and a camera on a black background, so a pixel that nothing covers reads as opaque black.
 * Changes to the scene show in the pixels only after a step, which is why each check follows one.
 * The last test reads properties instead of pixels and steps the app with its own frame times.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"

using namespace engine;
using namespace ui_test;

namespace {

// `screen` is built from `ui.app`, so `ui` has to be declared before it.
struct DrawFixture : ::testing::Test {
    UiApp ui{200, 200};
    Offscreen screen{ui.app};
    Camera* camera = nullptr;
    void SetUp() override {
        GameObject& camObject = GameObject::Create("Main Camera");
        camObject.SetTag("MainCamera");
        camObject.transform().SetPosition({0, 0, -10});
        camera = &camObject.AddComponent<Camera>();
        camera->SetOrthographicSize(1);  // the view is 2 x 2 world units
        camera->SetBackgroundColor({0, 0, 0, 1});
    }
    Rgba8 Centre() const { return screen.At(100, 100); }
};

// Camera-mode canvases sort with the sprites in one queue.
TEST_F(DrawFixture, CameraCanvasesInterleaveWithSpritesBySortingOrder) {
    GameObject& block = GameObject::Create("Block");
    auto& sprite = block.AddComponent<SpriteRenderer>();
    sprite.SetSprite(ProceduralSprites::White());
    sprite.SetColor({0, 1, 0, 1});
    // Scaled up to cover the sampled centre. The sprite's own sorting order is left alone, and the
    // canvas moves from above it to below it.
    block.transform().SetLocalScale(50);

    Canvas& canvas = ui::CreateCanvas("Main", camera);
    UIImage& panel = ui::CreateImage("Panel", canvas.transform(), {1, 0, 0, 1});
    ui::Rect(panel).SetSizeDelta({100, 100});

    canvas.SetSortingOrder(1);
    ui.Step();
    EXPECT_EQ(Centre(), (Rgba8{255, 0, 0, 255}));
    canvas.SetSortingOrder(-1);
    ui.Step();
    EXPECT_EQ(Centre(), (Rgba8{0, 255, 0, 255}));
}

// A translucent 9-slice panel blends each pixel of its straight parts once: its slices meet
// without overlapping, also where a scaled canvas puts their edges through pixel centres.
TEST_F(DrawFixture, TranslucentSlicedPanelsHaveNoSeams) {
    Canvas& canvas = ui::CreateCanvas("Main");
    // 400 reference units on a 200 pixel screen give the factor 0.5.
    ui::AddScaler(canvas, {400, 400}, 0);  // half a pixel per canvas unit
    UIImage& panel =
        ui::CreateImage("Panel", canvas.transform(), {1, 1, 1, 0.5f}, ProceduralSprites::RoundedRect(96, 96, 32));
    panel.SetType(ImageType::Sliced);
    // Odd values put edges on half pixels: offset 1 shifts by 0.5 pixels, and width 301 becomes
    // 150.5 pixels.
    for (float offset : {0.0f, 1.0f, 3.0f}) {
        for (float width : {250.0f, 301.0f, 322.0f}) {
            ui::Rect(panel).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {offset, offset}, {width, 141});
            ui.Step();
            // The centre pixel lies in the middle slice and serves as the reference.
            // Half-transparent white over black gives about 128; an overlap would blend twice to
            // about 191, and a gap would stay at 0.
            const int level = screen.At(100, 100).r;
            // Half the width in canvas units, halved again for pixels, is width / 4. Offset 0 and
            // width 250 give 37.5 to 162.5.
            const float left = 100 + offset / 2 - width / 4, right = 100 + offset / 2 + width / 4;
            auto sweep = [&](int y, float from, float to) {
                // Leaves out the edge pixels, which may be covered only in part: 37.5 to 162.5 is
                // swept from 38 to 160. A failing ASSERT leaves only this lambda, so the other
                // sweeps still run.
                for (int x = static_cast<int>(from) + 1; x < static_cast<int>(to) - 1; ++x)
                    ASSERT_EQ(screen.At(x, y).r, level) << x << "," << y << " offset " << offset << " width " << width;
            };
            // The corner rows between the corners, and the middle rows across the whole width.
            for (int y : {67, 72, 77}) sweep(y, left + 17, right - 17);
            // The panel is 141 units or 70.5 pixels high, roughly rows 65 to 135. With 16 pixel
            // corners, these rows stay between the upper and lower ones for every offset, so they
            // need no inset.
            for (int y : {90, 100, 110}) sweep(y, left, right);
        }
    }
}

TEST_F(DrawFixture, OverlaysDrawAboveTheQueueAndGroupsFadeThem) {
    Canvas& world = ui::CreateCanvas("Main", camera);
    // The numbers favour the camera canvas by far, 32000 against -5, so the overlay can only win
    // by its mode.
    world.SetSortingOrder(32000);
    ui::Rect(ui::CreateImage("Below", world.transform(), {1, 0, 0, 1})).SetSizeDelta({100, 100});
    Canvas& overlay = ui::CreateCanvas("Toast");
    overlay.SetSortingOrder(-5);
    UIImage& toast = ui::CreateImage("Above", overlay.transform(), {0, 0, 1, 1});
    ui::Rect(toast).SetSizeDelta({100, 100});
    ui.Step();
    EXPECT_EQ(Centre(), (Rgba8{0, 0, 255, 255}));

    auto& group = overlay.gameObject().AddComponent<CanvasGroup>();
    // Alpha 0 on the overlay's own object hides the toast below it and uncovers the red image,
    // which shows that it was drawn all along.
    group.SetAlpha(0);
    ui.Step();
    EXPECT_EQ(Centre(), (Rgba8{255, 0, 0, 255}));
}

TEST_F(DrawFixture, RectMasksClipTheirContent) {
    Canvas& canvas = ui::CreateCanvas("Canvas");
    RectTransform& viewport = ui::CreateRect("Viewport", &canvas.transform());
    viewport.SetSizeDelta({100, 100});
    viewport.gameObject().AddComponent<RectMask2D>();
    // The viewport covers pixels 50 to 150 and the content 10 to 190, so (140, 140) is inside both
    // and (160, 100) only inside the content.
    ui::Rect(ui::CreateImage("Content", viewport, {1, 1, 1, 1})).SetSizeDelta({180, 180});
    ui.Step();
    EXPECT_EQ(screen.At(100, 100), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(screen.At(140, 140), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(screen.At(160, 100), (Rgba8{0, 0, 0, 255}));  // inside the image, outside the mask
}

TEST_F(DrawFixture, UiTweensAnimateWithTheElementAsTarget) {
    Canvas& canvas = ui::CreateCanvas("Canvas");
    UIImage& image = ui::CreateImage("Image", canvas.transform(), {1, 1, 1, 1});
    RectTransform& rect = ui::Rect(image);
    auto& group = image.gameObject().AddComponent<CanvasGroup>();
    // Linear, so that half the time gives half the way, 60 of 120. The other three keep their
    // default ease and are checked only at the end.
    UiTweens::AnchorPosY(rect, 120, 0.5f).SetEase(Ease::Linear);
    UiTweens::SizeDelta(rect, {40, 20}, 0.5f);
    UiTweens::Fade(group, 0, 0.5f);
    UiTweens::ColorTo(image, {1, 0, 0, 1}, 0.5f);
    ui.app.Step(0.25f);
    EXPECT_NEAR(rect.anchoredPosition().y, 60, 0.01f);
    // Brings the total to 1 s, twice the duration, so the end values must also hold after the
    // tweens are over.
    for (int i = 0; i < 3; ++i) ui.app.Step(0.25f);
    EXPECT_EQ(rect.anchoredPosition(), (Vec2{0, 120}));
    EXPECT_EQ(rect.sizeDelta(), (Vec2{40, 20}));
    EXPECT_EQ(group.alpha(), 0);
    EXPECT_EQ(image.color(), (Color{1, 0, 0, 1}));

    // Killing by target stops the element's tweens.
    UiTweens::AnchorPosX(rect, 300, 1);
    ui.app.Step(0.1f);
    Tween::Kill(rect);
    // Read after the kill, so the test does not depend on how far the first 0.1 s moved it.
    float x = rect.anchoredPosition().x;
    ui.app.Step(0.5f);
    EXPECT_EQ(rect.anchoredPosition().x, x);
}

}  // namespace
