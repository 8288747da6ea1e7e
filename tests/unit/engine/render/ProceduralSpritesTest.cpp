/*
 * Checks generated sprites by reading single pixels of their textures and by counting the filled
 * ones. The sprites come from static functions that share one cache, so caching is tested by
 * comparing texture pointers and the change in the cached count, not an absolute count. Expected
 * pixels follow from the size, radius and thickness passed in.
 */
#include <gtest/gtest.h>

#include "engine/render/ProceduralSprites.h"

using namespace engine;

namespace {

int Covered(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.At(x, y).a > 128;
    return n;
}

TEST(ProceduralSpritesTest, RoundedRectHasSoftCornersAnOutlineAGradientAndSliceBorders) {
    ShapeStyle style;
    style.fill = {1, 1, 1, 1};
    style.fillBottom = {0, 0, 0, 1};
    style.gradient = true;
    style.outlineWidth = 3;
    style.outline = {1, 0, 0, 1};
    Sprite s = ProceduralSprites::RoundedRect(64, 48, 12, style, 64);
    ASSERT_TRUE(s.valid());
    const Image& img = *s.texture;
    EXPECT_EQ(img.At(0, 0).a, 0) << "corner cut away";
    EXPECT_EQ(img.At(32, 1), (Rgba8{255, 0, 0, 255})) << "outline along the top edge";
    // Column 32 is clear of the side outlines, and rows 8 and 40 lie inside the 3 pixel bands at
    // top and bottom, so both samples read the white to black gradient.
    EXPECT_GT(img.At(32, 8).r, img.At(32, 40).r) << "lighter at the top than at the bottom";
    EXPECT_EQ(s.border.left, 16);
    EXPECT_FLOAT_EQ(s.size().x, 1.0f);
}

TEST(ProceduralSpritesTest, SpritesAreMadeOncePerParameterSet) {
    Sprite a = ProceduralSprites::Circle(32);
    // Taken after the first request, so sprites cached by earlier tests don't matter.
    int count = ProceduralSprites::cachedCount();
    Sprite b = ProceduralSprites::Circle(32);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(ProceduralSprites::cachedCount(), count);
    Sprite c = ProceduralSprites::Circle(33);
    EXPECT_NE(a.texture, c.texture);
}

TEST(ProceduralSpritesTest, EveryIconDrawsAShapeInsideItsSquare) {
    for (IconShape shape : {IconShape::Check, IconShape::Cross, IconShape::Padlock, IconShape::Star, IconShape::Heart,
                            IconShape::Plus, IconShape::Gear, IconShape::ArrowUp, IconShape::ArrowDown,
                            IconShape::ArrowLeft, IconShape::ArrowRight}) {
        SCOPED_TRACE(ToString(shape));
        Sprite s = ProceduralSprites::Icon(shape, 64);
        const Image& img = *s.texture;
        int covered = Covered(img);
        // For 4096 pixels the bounds are 341 and 3072, which catches both an empty icon and a
        // filled square.
        EXPECT_GT(covered, 64 * 64 / 12);
        EXPECT_LT(covered, 64 * 64 * 3 / 4);
        EXPECT_EQ(img.At(0, 0).a, 0);
    }
}

TEST(ProceduralSpritesTest, RingsAreHollowAndArrowsPoint) {
    // The reference outlives the temporary Sprite, so it relies on the cache still holding the
    // texture.
    const Image& ring = *ProceduralSprites::Ring(40, 4).texture;
    EXPECT_EQ(ring.At(20, 20).a, 0);
    EXPECT_EQ(ring.At(20, 2).a, 255);
    const Image& up = *ProceduralSprites::Icon(IconShape::ArrowUp, 40).texture;
    const Image& down = *ProceduralSprites::Icon(IconShape::ArrowDown, 40).texture;
    // The head is wide: near the top for up, near the bottom for down.
    EXPECT_EQ(up.At(10, 16).a, 255);
    // Row 16 of 40 mirrors to row 23 (39 - 16), so the same arrow pixel is tested in both
    // directions.
    EXPECT_EQ(down.At(10, 16).a, 0);
    EXPECT_EQ(down.At(10, 23).a, 255);
}

}  // namespace
