#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/ProceduralSprites.h"
#include "engine/render/WindowRenderer.h"

using namespace engine;

namespace {

// SDL's offscreen video driver opens "windows" without a display, so the window backend's
// texture upload, quad drawing and capture run in CI too.
TEST(WindowRendererTest, DrawsTheSameQuadsAsTheSoftwareBackend) {
#ifdef __SANITIZE_ADDRESS__
    // The offscreen driver loads Mesa's EGL, whose allocations outlive its unloading and read
    // as leaks; our own code in this path is covered by the unsanitised run.
    GTEST_SKIP() << "SDL's offscreen video driver leaks inside Mesa under LeakSanitizer";
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto opened = WindowRenderer::Create({"test", 64, 32, false, false});
    if (!opened) GTEST_SKIP() << "no SDL offscreen video: " << opened.error();
    std::unique_ptr<WindowRenderer> window = std::move(opened).value();
    EXPECT_EQ(window->width(), 64);
    EXPECT_EQ(window->height(), 32);
    window->BeginFrame({0, 0, 0, 1});
    window->FillQuad(ScreenQuad::FromRect(0, 0, 16, 16), {1, 0, 0, 1});
    window->DrawImage(ProceduralSprites::White().texture, {}, ScreenQuad::FromRect(32, 0, 16, 16), {0, 0, 1, 1});
    window->SetClip(PixelRect{0, 16, 8, 16});
    window->FillQuad(ScreenQuad::FromRect(0, 16, 64, 16), {0, 1, 0, 1});
    window->SetClip(std::nullopt);
    Image frame = window->Capture();
    window->EndFrame();
    ASSERT_EQ(frame.width(), 64);
    EXPECT_EQ(frame.At(8, 8), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(40, 8), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(frame.At(4, 24), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(frame.At(20, 24), (Rgba8{0, 0, 0, 255})) << "outside the clip";
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
