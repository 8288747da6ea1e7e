// Layout and motion shapes: cell positions, flight paths and particle sheet frames.

#include <gtest/gtest.h>

#include "src/presentation/BlockMoveAnimation.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/ColorPalette.h"
#include "src/puzzle/board/LevelMakerCreateBlock.h"

namespace KelvadoPuzzle {
namespace {

TEST(CalculateStackPosition, CentresTheCellsOnTheBoxAndPutsHigherCellsInFront) {
    const float ys[] = {-1.515f, -0.505f, 0.505f, 1.515f};
    const float zs[] = {-0.5f, -1.0f, -1.5f, -2.0f};
    for (int i = 0; i < 4; ++i) {
        // Cell i lies (i - 1.5) * 1.01 from the box centre when there are 4 cells, so cell 0 gives
        // -1.515. Its z is -(i + 1) * 0.5, which moves higher cells towards negative z.
        engine::Vec3 p = CalculateStackPosition(i, 4, 1.01f, 0.5f);
        EXPECT_FLOAT_EQ(p.x, 0);
        EXPECT_NEAR(p.y, ys[i], 1e-5);
        EXPECT_FLOAT_EQ(p.z, zs[i]);
    }
}

TEST(FlightPath, RisesAboveBothStacksAndCrossesInFront) {
    auto right = BlockMoveAnimation::FlightPath({0, 1, -1}, {4, -0.5f, -2});
    ASSERT_EQ(right.size(), 4u);
    EXPECT_FLOAT_EQ(right[1].x, 2 - 0.3f);  // the horizontal offset is capped at 0.3
    EXPECT_FLOAT_EQ(right[2].x, 2 + 0.3f);
    // The higher of the two ends is at y 1, so a waypoint at 2.5 clears both stacks.
    EXPECT_FLOAT_EQ(right[1].y, 2.5f);
    EXPECT_FLOAT_EQ(right[1].z, -6);
    EXPECT_EQ(right[3], engine::Vec3(4, -0.5f, -2));

    // The midpoint x is 0.2 and the distance of 0.4 gives an offset of 0.2, under the cap. Going
    // left swaps the signs, so the first waypoint is the one on the right.
    auto left = BlockMoveAnimation::FlightPath({0.4f, 0, -1}, {0, 0, -1});  // to the left: a < 0
    EXPECT_FLOAT_EQ(left[1].x, 0.2f + 0.2f);
    EXPECT_FLOAT_EQ(left[2].x, 0.2f - 0.2f);
}

TEST(BlockStackController, StartFrameIsAFractionOfTheSheetAndZeroForOneTile) {
    EXPECT_FLOAT_EQ(BlockStackController::StartFrameFraction(3, 8), 3.0f / 7.0f);
    // The divisor is the tile count minus one, so a single tile would divide by 0; the result is
    // fixed at 0 instead.
    EXPECT_FLOAT_EQ(BlockStackController::StartFrameFraction(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(BlockStackController::StartFrameFraction(0, 0), 0.0f);
}

TEST(PaletteManager, ReadsThePaletteAssetAndFindsPalettesById) {
    auto manager = PaletteManager::FromJson(
        R"({"colorPalettes":[{"paletteID":3,"colorDataList":[{"blockColor":"#FF0000","color1":"#00FF00","startFrame":2}]}]})");
    ASSERT_TRUE(manager) << manager.error();
    const ColorPalette* palette = manager->GetPaletteByID(3);
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palette->Find(0), nullptr);
    EXPECT_EQ(palette->Find(0)->startFrame, 2);
    EXPECT_EQ(palette->Find(0)->color1, (engine::Color{0, 1, 0, 1}));
    // The JSON entry names no sprite, yet the parsed colour has one.
    EXPECT_TRUE(palette->Find(0)->blockSprite.valid());
    EXPECT_EQ(palette->Find(1), nullptr);
    EXPECT_EQ(manager->GetPaletteByID(0), nullptr);
    // A value of the wrong type comes back as an error value, not as an exception.
    auto bad = PaletteManager::FromJson("{\"colorPalettes\":5}");
    EXPECT_FALSE(bad);
    EXPECT_FALSE(bad.error().empty());
}

}  // namespace
}  // namespace KelvadoPuzzle
