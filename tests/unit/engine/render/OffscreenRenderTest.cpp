/*
 * Renders small scenes through App, SceneRenderer and SoftwareRenderer and compares single pixels
 * of the image with values worked out by hand. The fixture provides a camera with a black
 * background; Box adds coloured sprites, Frame steps the app once, and Pixel reads the backend's
 * target. Tests that change an order or a mask step again before they read. World y points up
 * while pixel rows count down, so one unit up is 40 rows less. The last two tests cover PNG errors
 * and the software renderer without an app.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/render/PngFile.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/render/TextRasterizer.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TextMesh.h"

using namespace engine;

namespace {

constexpr Rgba8 kBackground{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// A 200x400 screen with half-height 5: 40 pixels per unit, world (0, 0) at pixel (100, 200).
struct OffscreenFixture : ::testing::Test {
    // The scene renderer is built from the app and the backend, so it is declared after them and
    // destroyed before them.
    App app;
    SoftwareRenderer backend{200, 400};
    SceneRenderer scene{app, backend};
    void SetUp() override {
        // Must agree with the backend's 200 x 400, since the pixel positions in the tests rest on
        // both.
        app.SetScreenSize(200, 400);
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        // From z = -10 a smaller z is nearer to the camera: an object at -3 stands in front of one
        // at 0.
        cam.transform().SetPosition({0, 0, -10});
        auto& camera = cam.AddComponent<Camera>();
        camera.SetOrthographicSize(5);
        camera.SetBackgroundColor({0, 0, 0, 1});
    }
    // The sprite is white, so its tint comes out as the pixel colour. Size 1 gives a square of 40
    // pixels; the returned reference lets a test change the sprite between frames.
    SpriteRenderer& Box(const char* name, Vec3 position, Color color, int order = 0, float size = 1) {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        go.transform().SetLocalScale(size);
        auto& sr = go.AddComponent<SpriteRenderer>();
        sr.SetSprite(ProceduralSprites::White());
        sr.SetColor(color);
        sr.SetSortingOrder(order);
        return sr;
    }
    Rgba8 Pixel(int x, int y) const { return backend.target().At(x, y); }
    void Frame() { app.Step(0.02f); }
};

// The centre (1, 2) falls on pixel (100 + 40, 200 - 80) = (140, 120), with 20 pixels to each side.
// Left and top edges belong to the box, right and bottom ones do not: column 159 is red and 160 is
// background.
TEST_F(OffscreenFixture, DrawsAColouredBoxAtItsPlace) {
    Box("Red", {1, 2, 0}, {1, 0, 0, 1});  // covers pixels x 120..160, y 100..140
    Frame();
    EXPECT_EQ(Pixel(140, 120), kRed);
    EXPECT_EQ(Pixel(120, 100), kRed) << "top-left corner pixel";
    EXPECT_EQ(Pixel(159, 139), kRed) << "bottom-right corner pixel";
    EXPECT_EQ(Pixel(119, 120), kBackground);
    EXPECT_EQ(Pixel(160, 120), kBackground);
    EXPECT_EQ(Pixel(140, 99), kBackground);
    EXPECT_EQ(Pixel(140, 140), kBackground);
}

TEST_F(OffscreenFixture, WorldTextDrawsCentredOnItsObjectInFrontOfLowerOrders) {
    if (!TextRasterizer::Shared().available()) GTEST_SKIP() << "no font";
    Box("Board", {0, 0, 0}, {0, 0, 1, 1}, 0, 3);  // pixels 40..160 x 140..260
    auto& label = GameObject::Create("Label");
    label.transform().SetPosition({0, 0, -1});
    auto& text = label.AddComponent<TextMesh>();
    text.SetText("88");
    text.SetCharacterSize(1);  // 40 pixels high
    text.SetColor({1, 1, 1, 1});
    text.SetSortingOrder(1);
    Frame();
    // Counts pixels in which both red and blue exceed 200. White text passes, while the blue board
    // has no red and the background has neither.
    auto whiteIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Pixel(x, y).r > 200 && Pixel(x, y).b > 200;
        return n;
    };
    // Glyph shapes depend on the font, so only a lower bound is set within the 40 x 40 pixels
    // around the centre.
    EXPECT_GT(whiteIn(80, 120, 180, 220), 50) << "glyph pixels around the centre";
    EXPECT_EQ(whiteIn(0, 40, 0, 400), 0) << "nothing far from it";
    text.SetSortingOrder(-1);
    Frame();
    EXPECT_EQ(whiteIn(80, 120, 180, 220), 0) << "a lower order draws behind the board";
}

TEST_F(OffscreenFixture, TheHigherSortingOrderWinsWhereSpritesOverlap) {
    // Green covers columns 80 to 120 and blue 100 to 140, so column 110 lies in both and 130 in
    // blue alone.
    auto& green = Box("Green", {0, 0, 0}, {0, 1, 0, 1}, 1);
    auto& blue = Box("Blue", {0.5f, 0, -3}, {0, 0, 1, 1}, 0);  // nearer, but a lower order
    Frame();
    EXPECT_EQ(Pixel(110, 200), kGreen);
    EXPECT_EQ(Pixel(130, 200), kBlue) << "outside the overlap";
    blue.SetSortingOrder(2);
    Frame();
    EXPECT_EQ(Pixel(110, 200), kBlue);
    green.SetSortingOrder(2);
    Frame();
    EXPECT_EQ(Pixel(110, 200), kBlue) << "equal orders: the nearer one is in front";
}

TEST_F(OffscreenFixture, AlphaBlendsOverWhatIsBehind) {
    Box("Back", {0, 0, 0}, {0, 0, 1, 1});
    Box("Glass", {0, 0, -1}, {1, 0, 0, 0.5f});
    Frame();
    Rgba8 p = Pixel(100, 200);
    // Half of 255 is 127.5 for red and for blue; the tolerance of 1 allows rounding either way.
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.b, 127, 1);
}

TEST_F(OffscreenFixture, RotatedAndInactiveSpritesDrawAsTheyShould) {
    auto& box = Box("Diamond", {0, 0, 0}, {1, 0, 0, 1}, 0, 2);
    box.transform().SetRotationZ(45);  // corners now reach 1.41 units from the centre
    auto& hidden = Box("Hidden", {-2, -4, 0}, {0, 1, 0, 1});
    hidden.gameObject().SetActive(false);
    Frame();
    // Half the diagonal is 1.41 * 40 = 57 pixels, so the tip is near row 143 and row 147 lies just
    // inside it. Unrotated, the square would span 60 to 140 and cover (62, 162).
    EXPECT_EQ(Pixel(100, 147), kRed) << "the top corner of the diamond";
    EXPECT_EQ(Pixel(62, 162), kBackground) << "where the unrotated corner would be";
    // The inactive box would have its centre here: 100 - 80 = 20 and 200 + 160 = 360.
    EXPECT_EQ(Pixel(20, 360), kBackground);
}

TEST_F(OffscreenFixture, SlicedSpritesTakeTheirSetSize) {
    auto& sr = Box("Column", {0, 0, 0}, {1, 1, 1, 1});
    sr.SetSprite(ProceduralSprites::RoundedRect(40, 40, 8));
    sr.SetDrawMode(SpriteDrawMode::Sliced);
    // Covers rows 140 to 260. Rows 142 and 145 are inside, 137 and 263 just outside, and the
    // middle column 100 keeps clear of the rounded corners.
    sr.SetSize({1, 3});  // 40 x 120 pixels around the centre
    Frame();
    EXPECT_EQ(Pixel(100, 145).a, 255);
    EXPECT_GT(Pixel(100, 142).r, 200) << "the straight edge runs the full height";
    EXPECT_EQ(Pixel(100, 137), kBackground);
    EXPECT_EQ(Pixel(100, 263), kBackground);
}

TEST_F(OffscreenFixture, MasksClipOptedInRenderers) {
    auto& parent = GameObject::Create("Window");
    parent.AddComponent<SpriteMask>().SetSize({1, 1});
    // The sprite spans columns 40 to 160 but the mask only 80 to 120, so column 130 is drawn or
    // not depending on the mask interaction alone.
    auto& inside = Box("Inside", {0, 0, 0}, {1, 0, 0, 1}, 0, 3);
    inside.transform().SetParent(&parent.transform());
    inside.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    Frame();
    EXPECT_EQ(Pixel(100, 200), kRed);
    EXPECT_EQ(Pixel(130, 200), kBackground) << "clipped to the mask";
    inside.SetMaskInteraction(SpriteMaskInteraction::None);
    Frame();
    EXPECT_EQ(Pixel(130, 200), kRed);
}

TEST_F(OffscreenFixture, CollectorsJoinTheSortedQueueAndOverlaysDrawLast) {
    Box("Board", {0, 0, 0}, {1, 0, 0, 1}, 0);
    Box("Front", {0.5f, 0, 0}, {0, 0, 1, 1}, 2);
    auto connection = scene.AddCollector([](DrawList& list, const CameraView&) {
        // A camera-mode canvas at order 1: between the two sprites.
        list.Add(SortPath({0, 1, 0, 0}), [](DrawContext& ctx) {
            // The origin is pixel (100, 200), so the bar covers columns 60 to 140 and rows 196 to
            // 204. It meets only the board at column 90, and both sprites at 110.
            Vec2 p = ctx.view.WorldToPixel({0, 0, 0});
            ctx.renderer.FillQuad(ScreenQuad::FromRect(p.x - 40, p.y - 4, 80, 8), {0, 1, 0, 1});
        });
        // An overlay in screen space, bottom-left origin.
        list.AddOverlay(0, [](DrawContext& ctx) {
            // Ten pixels above the bottom is row 390, so the square fills rows 390 to 400 in the
            // left corner, where (5, 395) is read.
            Vec2 p = ctx.view.ScreenToPixel({0, 10});
            ctx.renderer.FillQuad(ScreenQuad::FromRect(p.x, p.y, 10, 10), {1, 1, 1, 1});
        });
    });
    Frame();
    EXPECT_EQ(Pixel(90, 200), kGreen) << "the canvas covers the lower-order sprite";
    EXPECT_EQ(Pixel(110, 200), kBlue) << "and is covered by the higher-order one";
    EXPECT_EQ(Pixel(5, 395), (Rgba8{255, 255, 255, 255}));
    // Two sprites, the canvas bar and the overlay.
    EXPECT_EQ(scene.lastItemCount(), 4);
}

TEST_F(OffscreenFixture, ParticlesAreDrawn) {
    auto& go = GameObject::Create("Burst");
    auto& ps = go.AddComponent<ParticleSystem>();
    // Without speed the particle stays at the origin, and size 1 makes it 40 pixels wide, so the
    // centre pixel is sure to be covered.
    ps.main.startSpeedMin = ps.main.startSpeedMax = 0;
    ps.main.startSizeMin = ps.main.startSizeMax = 1;
    ps.main.startColor = {0, 1, 0, 1};
    ps.emission.bursts = {{0, 1}};
    ps.sprite = ProceduralSprites::White();
    ps.Play();
    Frame();
    EXPECT_EQ(Pixel(100, 200), kGreen);
}

TEST_F(OffscreenFixture, AFrameWrittenAsPngReadsBackTheSame) {
    Box("Red", {0, 0, 0}, {1, 0, 0, 1});
    // A half-transparent box brings blended values into the comparison, not just full colours.
    Box("Half", {1, 1, 0}, {0, 0, 1, 0.5f});
    Frame();
    auto path = std::filesystem::path(KELVADO_BINARY_DIR) / "offscreen_render_test.png";
    engine::Status written = backend.SavePng(path.string());
    ASSERT_TRUE(written) << written.error();
    Result<Image> read = ReadPng(path.string());
    // Stops the test on failure, because the result is dereferenced from here on.
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->width(), 200);
    ASSERT_EQ(read->height(), 400);
    // Samples every 7th row and 3rd column: 58 rows of 67 pixels.
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 200; x += 3) ASSERT_EQ(read->At(x, y), Pixel(x, y)) << x << "," << y;
    std::filesystem::remove(path);
}

TEST(PngFileTest, ReportsUnreadableAndUnwritablePaths) {
    Result<Image> missing = ReadPng("/nonexistent/dir/none.png");
    EXPECT_FALSE(missing);
    // The message has to name the path, so a reader can tell which file failed.
    EXPECT_NE(missing.error().find("/nonexistent/dir/none.png"), std::string::npos);
    engine::Status unwritable = WritePng(Image(2, 2), "/nonexistent/dir/out.png");
    EXPECT_NE(unwritable.error().find("/nonexistent/dir/out.png"), std::string::npos);
    // The folder normally exists, so this failure comes from the image having no pixels and not
    // from the path.
    EXPECT_FALSE(WritePng(Image(), "/tmp/empty.png"));
}

TEST(SoftwareRendererTest, ResizesToTheScreenAndClips) {
    SoftwareRenderer r(10, 10);
    r.SetSize(20, 8);
    EXPECT_EQ(r.width(), 20);
    EXPECT_EQ(r.height(), 8);
    r.BeginFrame({0, 0, 0, 1});
    r.SetClip(PixelRect{0, 0, 5, 8});
    // The quad is 20 pixels wide but the clip ends after column 4, so column 5 keeps the black set
    // by BeginFrame.
    r.FillQuad(ScreenQuad::FromRect(0, 0, 20, 8), {1, 1, 1, 1});
    EXPECT_EQ(r.target().At(4, 4).r, 255);
    EXPECT_EQ(r.target().At(5, 4).r, 0);
}

}  // namespace
