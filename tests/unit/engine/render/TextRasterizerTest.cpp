/*
 * Checks text rendering through measured sizes, counted pixels and shared image pointers, so no
 * reference pictures are needed. Most of the tests use the shared rasterizer, whose cache lives on
 * between them; the capacity test makes its own. The last test leaves text aside and checks the
 * display detection by changing the process environment, which it then restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/TextRasterizer.h"
#include "engine/render/WindowRenderer.h"

using namespace engine;

namespace {

// Counts pixels with any ink in columns x0 up to but not including x1, so one glyph of a run can
// be examined alone.
int Coverage(const Image& img, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = x0; x < x1; ++x) n += img.At(x, y).a > 0;
    return n;
}

TEST(TextRasterizerTest, RendersRunsWithoutADisplayAndCachesThem) {
    TextRasterizer& text = TextRasterizer::Shared();
    ASSERT_TRUE(text.available());
    TextRun run = text.Render("Level 12", 24);
    ASSERT_TRUE(run.image);
    EXPECT_GT(run.width, 40);
    EXPECT_EQ(run.image->width(), run.width);
    EXPECT_GT(run.ascent, 0);
    // The height comes from the font metrics and not from the glyphs, so runs of one size line up
    // whatever they contain.
    EXPECT_EQ(run.height, text.Metrics(24).ascent + text.Metrics(24).descent);
    EXPECT_GT(Coverage(*run.image, 0, run.width), 50);
    EXPECT_EQ(text.Render("Level 12", 24).image, run.image) << "the second request is a cache hit";
    EXPECT_EQ(text.Measure("Level 12", 24).width, run.width);
    EXPECT_GT(text.Render("Level 12", 24, FontStyle::Bold).width, run.width);
}

TEST(TextRasterizerTest, GlyphsTheMainFontLacksComeFromTheFallback) {
    TextRasterizer& text = TextRasterizer::Shared();
    ASSERT_TRUE(text.available());
    // Liberation Sans has no check mark; DejaVu Sans does.
    TextRun run = text.Render("a\xE2\x9C\x93", 32);
    ASSERT_TRUE(run.image);
    // The width of "a" marks where the second glyph begins, so ink from the letter can't satisfy
    // the check.
    int aWidth = text.Measure("a", 32).width;
    EXPECT_GT(Coverage(*run.image, aWidth, run.width), 30);
}

TEST(TextRasterizerTest, EmptyAndBrokenTextIsHarmless) {
    TextRasterizer& text = TextRasterizer::Shared();
    EXPECT_FALSE(text.Render("", 20).image);
    // In UTF-8 the byte FF is never valid, and C3 announces a second byte that doesn't follow.
    TextRun broken = text.Render("ok\xFF\xC3", 20);
    EXPECT_GT(broken.width, 0);
}

TEST(TextRasterizerTest, CacheStaysWithinItsCapacity) {
    TextRasterizer text;
    text.SetCacheCapacity(3);
    for (int i = 0; i < 10; ++i) text.Render(std::to_string(i), 12);
    EXPECT_EQ(text.cacheSize(), 3);
}

TEST(DisplayTest, NoDisplayIsReportedWithoutOpeningAWindow) {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // Copied before unsetenv, which may invalidate the pointers that getenv returned.
    std::string savedX = x ? x : "", savedW = w ? w : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(DisplayAvailable());
    EXPECT_NE(std::string(NoDisplayMessage()).find("--headless"), std::string::npos);
    // Restored only if it was set before, since an empty variable is not the same as an absent
    // one.
    if (x) setenv("DISPLAY", savedX.c_str(), 1);
    if (w) setenv("WAYLAND_DISPLAY", savedW.c_str(), 1);
}

}  // namespace
