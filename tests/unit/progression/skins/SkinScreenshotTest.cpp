#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/PngFile.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/unit/progression/skins/SkinTestScene.h"

namespace KelvadoPuzzle {
namespace {

using testing::SkinTestScene;

// The default skin as the world renderer draws it behind the board, on a small screen of the
// reference shape, against the picture stored beside this test. Set
// KELVADO_UPDATE_SKIN_EXPECTATION=1 to store a new expectation after a deliberate change.
TEST(SkinScreenshot, TheDefaultSkinDrawsAsItsStoredPicture) {
    constexpr int kWidth = 72, kHeight = 128;
    const std::string expectedPath = std::string(KELVADO_SOURCE_DIR) + "/tests/unit/progression/skins/expected/night_sky.png";
    SkinTestScene s;
    s.skins->backgroundSkinDatabase = BackgroundSkinDatabase::Load();  // the shipped skins
    ASSERT_FALSE(s.skins->backgroundSkinDatabase.skins.empty());
    engine::SoftwareRenderer backend(kWidth, kHeight);
    engine::SceneRenderer renderer(s.t.app, backend);
    s.t.app.SetScreenSize(kWidth, kHeight);
    s.skins->Init();
    ASSERT_EQ(s.skins->SelectedSkinBackgroundId(), "night_sky");
    s.t.Step();
    const engine::Image& shot = backend.target();

    if (const char* update = std::getenv("KELVADO_UPDATE_SKIN_EXPECTATION"); update && std::string(update) == "1") {
        ASSERT_TRUE(engine::WritePng(shot, expectedPath));
        GTEST_SKIP() << "stored a new expectation at " << expectedPath;
    }
    auto expected = engine::ReadPng(expectedPath);
    ASSERT_TRUE(expected.ok()) << expected.error();
    ASSERT_EQ(expected.value().width(), kWidth);
    ASSERT_EQ(expected.value().height(), kHeight);

    // Small differences in filtering are fine; a different picture, a gap or a shift is not.
    long total = 0;
    int farOff = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            engine::Rgba8 a = shot.At(x, y), b = expected.value().At(x, y);
            int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            total += d;
            farOff += d > 60;
        }
    }
    const double mean = static_cast<double>(total) / (kWidth * kHeight * 3);
    EXPECT_LT(mean, 2.0) << "mean channel difference";
    EXPECT_LT(farOff, kWidth * kHeight / 100) << "pixels far from the expectation";
}

}  // namespace
}  // namespace KelvadoPuzzle
