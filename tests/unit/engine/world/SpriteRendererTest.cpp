/*
 * Checks the size a sprite renderer reports and its bounds in the world. A sprite's own size is
 * its pixel size divided by ppu. Sliced mode starts from that size and lets it be overridden, and
 * simple mode goes back to it.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/world/SpriteRenderer.h"

using namespace engine;

namespace {

Sprite TestSprite(int w, int h, float ppu, Vec2 pivot = {0.5f, 0.5f}) {
    return Sprite::Create(std::make_shared<Image>(w, h), ppu, pivot, {10, 10, 10, 10});
}

TEST(SpriteRendererTest, SlicedBoxKeepsItsWidthAndTakesANewHeight) {
    App app;
    auto& sr = GameObject::Create("Box").AddComponent<SpriteRenderer>();
    // 120 and 100 pixels at 100 per unit give 1.2 x 1.0.
    sr.SetSprite(TestSprite(120, 100, 100));
    EXPECT_EQ(sr.size(), (Vec2{1.2f, 1.0f}));

    sr.SetDrawMode(SpriteDrawMode::Sliced);
    EXPECT_EQ(sr.size(), (Vec2{1.2f, 1.0f})) << "sliced mode starts from the sprite's size";
    sr.SetSize({sr.size().x, 3.02f});
    EXPECT_EQ(sr.size(), (Vec2{1.2f, 3.02f}));

    sr.SetDrawMode(SpriteDrawMode::Simple);
    EXPECT_EQ(sr.size(), (Vec2{1.2f, 1.0f})) << "simple mode draws the sprite's own size";
}

TEST(SpriteRendererTest, WorldBoundsFollowPivotAndTransform) {
    App app;
    auto& go = GameObject::Create("Box");
    go.transform().SetPosition({1, 2, -3});
    go.transform().SetLocalScale(2);
    auto& sr = go.AddComponent<SpriteRenderer>();
    // With the pivot at (0, 0) the sprite extends right and up from its position. 100x50 pixels
    // are 1 x 0.5 units, doubled by the scale to 2 x 1, so the bounds run from (1, 2) to (3, 3).
    sr.SetSprite(TestSprite(100, 50, 100, {0, 0}));
    Bounds b = sr.bounds();
    EXPECT_FLOAT_EQ(b.min().x, 1);
    EXPECT_FLOAT_EQ(b.min().y, 2);
    EXPECT_FLOAT_EQ(b.max().x, 3);
    EXPECT_FLOAT_EQ(b.max().y, 3);
    EXPECT_FLOAT_EQ(b.center.z, -3);
    // Extents are half sizes: half of the height of 1.
    EXPECT_FLOAT_EQ(b.extents().y, 0.5f);
}

TEST(SpriteRendererTest, AnEmptySpriteHasNoSize) {
    App app;
    auto& sr = GameObject::Create("Empty").AddComponent<SpriteRenderer>();
    EXPECT_FALSE(sr.sprite().valid());
    EXPECT_EQ(sr.size(), (Vec2{}));
}

}  // namespace
