/*
 * Exercises LayoutText with the shared rasterizer, then counts how often a Text component redoes
 * its layout and mesh inside a running app. The layout tests start from Settings, change a few
 * fields, and mostly check relations such as fitting, growing or centring, because exact glyph
 * sizes depend on the font.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;
using namespace ui_test;

namespace {

TextSettings Settings(Vec2 extents, int size = 20) {
    TextSettings s;
    s.fontSize = size;
    s.extents = extents;
    return s;
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
    TextRasterizer& fonts = TextRasterizer::Shared();
    // The checks below need measured glyphs, so the test stops here if the rasterizer is not
    // available.
    ASSERT_TRUE(fonts.available());
    auto r = LayoutText("one two three four five six seven eight nine ten", Settings({120, 500}), fonts);
    EXPECT_GT(r.lineCount, 2);
    for (const auto& run : r.runs) EXPECT_LE(run.x + run.width, 120.5f);
    // Lines go down the rectangle.
    EXPECT_LT(r.runs.front().baseline, r.runs.back().baseline);

    TextSettings noWrap = Settings({120, 500});
    noWrap.wrap = false;
    auto one = LayoutText("one two three four five six seven eight nine ten", noWrap, fonts);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_GT(one.width, 120);
}

TEST(TextLayout, LongWordsBreakAndNewlinesStartLines) {
    TextRasterizer& fonts = TextRasterizer::Shared();
    // With no spaces to wrap at, the word itself has to be split to stay within 60 units.
    auto r = LayoutText("abcdefghijklmnopqrstuvwxyz", Settings({60, 500}), fonts);
    EXPECT_GT(r.lineCount, 2);
    for (const auto& run : r.runs) EXPECT_LE(run.x + run.width, 60.5f);
    // The empty line between the two adjacent newlines counts too: a, b, empty, c.
    EXPECT_EQ(LayoutText("a\nb\n\nc", Settings({500, 500}), fonts).lineCount, 4);
}

TEST(TextLayout, AlignmentLineSpacingAndTruncation) {
    TextRasterizer& fonts = TextRasterizer::Shared();
    TextSettings s = Settings({400, 100});
    s.alignment = TextAnchor::MiddleCenter;
    auto centred = LayoutText("Hi", s, fonts);
    ASSERT_EQ(centred.runs.size(), 1u);
    // Half the leftover width lies left of the run: one 20 units wide would start at (400 - 20) /
    // 2 = 190.
    EXPECT_NEAR(centred.runs[0].x, (400 - centred.runs[0].width) / 2, 0.5f);

    TextSettings tall = Settings({400, 1000});
    auto single = LayoutText("a\nb", tall, fonts);
    tall.lineSpacing = 2;
    auto spaced = LayoutText("a\nb", tall, fonts);
    // Compares baseline steps, not positions, so the first line's offset cancels out. Doubling the
    // spacing should about double the step, and 1.9 leaves some slack.
    EXPECT_GT(spaced.runs[1].baseline - spaced.runs[0].baseline, 1.9f * (single.runs[1].baseline - single.runs[0].baseline));

    TextSettings small = Settings({400, 30});
    EXPECT_EQ(LayoutText("a\nb\nc", small, fonts).runs.size(), 1u);  // lines below the bottom are cut
    small.overflowVertical = true;
    EXPECT_EQ(LayoutText("a\nb\nc", small, fonts).runs.size(), 3u);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    TextRasterizer& fonts = TextRasterizer::Shared();
    TextSettings s = Settings({200, 40});
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    auto r = LayoutText("Lives 5", s, fonts);
    EXPECT_GT(r.fontSize, 8);
    EXPECT_LT(r.fontSize, 60);
    EXPECT_LE(r.height, 40.5f);
    // Shows that the chosen size is the largest: one size up, with best fit off, must need more
    // than the 40 units available. Vertical overflow is on so that lines past the bottom are kept.
    TextSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = r.fontSize + 1;
    bigger.overflowVertical = true;
    EXPECT_GT(LayoutText("Lives 5", bigger, fonts).height, 40);
}

TEST(TextLayout, RichTextCanBeSwitchedOff) {
    TextRasterizer& fonts = TextRasterizer::Shared();
    TextSettings s = Settings({1000, 100});
    auto rich = LayoutText("<b>x</b>", s, fonts);
    ASSERT_EQ(rich.runs.size(), 1u);
    EXPECT_EQ(rich.runs[0].text, "x");
    EXPECT_TRUE(rich.runs[0].key.bold);
    s.richText = false;
    // With rich text off, escapes stay literal as well as tags.
    auto plain = LayoutText("<b>x</b> &lt;", s, fonts);
    ASSERT_EQ(plain.runs.size(), 1u);
    EXPECT_EQ(plain.runs[0].text, "<b>x</b> &lt;");
}

TEST(Text, MeshIsCachedUntilSomethingChanges) {
    UiApp ui(1000, 1000);
    // Declared after ui so that it is destroyed first, dropping its canvas connection while the
    // app still exists.
    Offscreen screen(ui.app);
    Canvas& canvas = ui::CreateCanvas("Canvas");
    Text& text = ui::CreateText("Label", canvas.transform(), "Hello \xE2\x9C\x93", 30, {0, 0, 0, 1});
    ui::Rect(text).SetSizeDelta({300, 60});
    ui.Step(3);
    // Three frames have run, yet the unchanged text was laid out and meshed just once.
    EXPECT_EQ(text.meshRebuildCount(), 1);
    EXPECT_EQ(text.layoutCount(), 1);
    text.SetColor({1, 0, 0, 1});  // colour is applied when drawing
    ui.Step();
    EXPECT_EQ(text.meshRebuildCount(), 1);
    text.SetText("Bye");
    ui.Step();
    EXPECT_EQ(text.meshRebuildCount(), 2);
}

}  // namespace
