#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "engine/render/PngFile.h"
#include "engine/ui/demo/UiDemoScene.h"

using namespace engine;
using namespace ui_test;

namespace {

// Distance between two colours, 0..255 per channel summed.
int Diff(Rgba8 a, Rgba8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(UiDemoScene, RendersACleanDialog) {
    UiApp ui(540, 960);
    Offscreen screen(ui.app);
    ui.app.RegisterScene("UiDemo", BuildUiDemoScene);
    ui.app.LoadScene("UiDemo");
    ui.Step(2);
    std::string path = std::string(KELVADO_BINARY_DIR) + "/ui-demo.png";
    EXPECT_TRUE(WritePng(screen.renderer.target(), path));

    struct Probe {
        const char* what;
        int x, y;  // pixels from the top-left corner
        Rgba8 expected;
    };
    // The backdrop is the camera colour under the 55 % scrim.
    const Probe probes[] = {
        {"backdrop", 20, 20, {33, 43, 65, 255}},
        {"card", 50, 450, Rgba8::From(Color::FromHex("#F8FAFC"))},
        {"claim button", 455, 650, Rgba8::From(Color::FromHex("#1A73E8"))},
        {"slider fill", 100, 608, Rgba8::From(Color::FromHex("#34A853"))},
        {"slider track", 400, 608, Rgba8::From(Color::FromHex("#E2E8F0"))},
        {"toggle box", 72, 524, Rgba8::From(Color::FromHex("#1A73E8"))},
    };
    for (const Probe& p : probes) EXPECT_LE(Diff(screen.At(p.x, p.y), p.expected), 12) << p.what;

    // The title is drawn: dark glyph pixels in its band, none in the empty band above it.
    auto darkIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Rgba8 c = screen.At(x, y); c.r + c.g + c.b < 200) ++n;
        return n;
    };
    EXPECT_GT(darkIn(170, 272, 370, 302), 500);
    EXPECT_EQ(darkIn(60, 245, 480, 262), 0);
}

}  // namespace

