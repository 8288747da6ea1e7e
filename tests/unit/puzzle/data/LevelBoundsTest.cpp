/*
 * Builds one small valid level, edits a copy of it for each case and checks what CheckLevelBounds
 * answers, then checks the colour count that PaletteColours reads from JSON text. Small supplies
 * the base level and Changed applies the edit to a new copy, so no case sees another's edit. One
 * passing level fills the limits, while failing ones must give the exact error text, which fixes
 * both its wording and the zero-based numbering of boxes, cells, objectives and moves.
 */
#include "src/puzzle/data/LevelBounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace KelvadoPuzzle {
namespace {

// With eight colours the valid indices are 0 to 7, so the 7 used in the levels below is the
// highest allowed and 8 is the first one refused.
constexpr int kPalette = 8;

// Two boxes of three cells, an objective per colour, a locked box and an undo seed.
AllItems Small() {
    AllItems level;
    level.levelIndex = 1;
    level.levelMeta.levelConditions.totalObjectives = {{0, 3}, {7, 3}};
    Slot open;
    open.size = 3;
    // A cell's first entry is its colour and the mark follows it: a plain block of colour 0, a
    // hidden block of colour 7, and an empty cell (-1) that carries the mark all the same.
    open.gameItems = {GameItem{{0}}, GameItem{{7, kHiddenBlockMark}}, GameItem{{-1, kHiddenBlockMark}}};
    Slot locked = open;
    // Three cells replace the three copied ones, so the copied size of 3 still matches; the last
    // two hold no block.
    locked.gameItems = {GameItem{{7}}, GameItem{{}}, GameItem{}};
    locked.slotObjectives = {{0, 3}};
    level.slots.slots = {open, locked};
    level.undoMoves = {Move{{1, {0}, 0}, {1, {7}, 1}, 1, 7}};
    return level;
}

AllItems Changed(const std::function<void(AllItems&)>& change) {
    AllItems level = Small();
    change(level);
    return level;
}

TEST(LevelBoundsTest, LevelsAtTheLimitsPass) {
    EXPECT_TRUE(CheckLevelBounds(Small(), kPalette));
    AllItems largest = Changed([](AllItems& l) {
        Slot box = l.slots.slots[0];
        box.size = LevelBounds::kMaxBoxCells;
        box.gameItems.assign(LevelBounds::kMaxBoxCells, GameItem{{7, kHiddenBlockMark, 0, 0, 0, 0, 0, 0}});
        box.slotObjectives.assign(LevelBounds::kMaxObjectives, {7, LevelBounds::kMaxObjectiveCount});
        l.slots.slots.assign(LevelBounds::kMaxBoxes, box);
        // Zero counts here and kMaxObjectiveCount above cover both ends of the allowed range.
        l.levelMeta.levelConditions.totalObjectives.assign(LevelBounds::kMaxObjectives, {0, 0});
        // The move leaves an empty first box and claims 64 moved blocks, unlike the boxes above:
        // the bounds limit each number by itself and do not compare a move with the board.
        l.undoMoves.assign(LevelBounds::kMaxUndoMoves,
                           Move{{0, {}, 0}, {64, std::vector<int>(64, 1), 1}, 64, 0});
    });
    engine::Status bounds = CheckLevelBounds(largest, kPalette);
    EXPECT_TRUE(bounds) << bounds.error();
    // Without a palette any colour below the general bound passes.
    EXPECT_TRUE(CheckLevelBounds(Changed([](AllItems& l) { l.slots.slots[0].gameItems[0].items = {63}; })));
}

TEST(LevelBoundsTest, TheFirstMemberOutOfBoundsIsNamed) {
    struct Case {
        std::function<void(AllItems&)> change;
        std::string error;
    } cases[] = {
        {[](AllItems& l) { l.slots.slots.clear(); }, "the level has no boxes"},
        {[](AllItems& l) { l.slots.slots.resize(65, l.slots.slots[0]); },
         "the level has 65 boxes (at most 64)"},
        {[](AllItems& l) { l.slots.slots[1].gameItems.resize(20000); },
         "box 1 holds 20000 cells (at most 64)"},
        {[](AllItems& l) { l.slots.slots[0].size = 200000; }, "box 0: size 200000 is outside 0..64"},
        {[](AllItems& l) { l.slots.slots[0].size = -1; }, "box 0: size -1 is outside 0..64"},
        {[](AllItems& l) { l.slots.slots[0].gameItems[2].items.resize(9, 0); },
         "box 0, cell 2 has 9 entries (at most 8)"},
        {[](AllItems& l) { l.slots.slots[0].gameItems[1].items = {8}; },
         "box 0, cell 1: colour 8 is outside the palette of 8 colours"},
        {[](AllItems& l) { l.slots.slots[1].gameItems[0].items = {kHiddenBlockMark}; },
         "box 1, cell 0: colour -2 is outside the palette of 8 colours"},
        {[](AllItems& l) {
             // Colour 1 is valid, so only the count, the largest 32-bit int, can be at fault.
             l.levelMeta.levelConditions.totalObjectives[1] = {1, 2147483647};
         },
         "the level, objective 1: count 2147483647 is outside 0..10000"},
        {[](AllItems& l) {
             l.levelMeta.levelConditions.totalObjectives[0] = {0, -3};
         },
         "the level, objective 0: count -3 is outside 0..10000"},
        {[](AllItems& l) { l.levelMeta.levelConditions.totalObjectives[0].objective = 12; },
         "the level, objective 0: colour 12 is outside the palette of 8 colours"},
        {[](AllItems& l) { l.levelMeta.levelConditions.totalObjectives.resize(65); },
         "the level has 65 objectives (at most 64)"},
        {[](AllItems& l) { l.slots.slots[1].slotObjectives[0].count = 10001; },
         "box 1, objective 0: count 10001 is outside 0..10000"},
        {[](AllItems& l) { l.undoMoves.resize(65); }, "the undo seed has 65 moves (at most 64)"},
        {[](AllItems& l) { l.undoMoves[0]._transferBlocks = 1000000000; },
         "undo move 0: transfer 1000000000 is outside 0..64"},
        {[](AllItems& l) { l.undoMoves[0]._colorIndex = -1; },
         "undo move 0: colour -1 is outside the palette of 8 colours"},
        {[](AllItems& l) { l.undoMoves[0]._secondBlock.BlockColorsIndex.resize(65); },
         "undo move 0, second box holds 65 blocks (at most 64)"},
    };
    // The assertion runs before error() is read and prints the expected text to identify the case.
    // It also ends the test, so the cases after a level that wrongly passes do not run.
    for (const Case& c : cases) {
        engine::Status bounds = CheckLevelBounds(Changed(c.change), kPalette);
        ASSERT_FALSE(bounds) << c.error;
        EXPECT_EQ(bounds.error(), c.error);
    }
}

// Palette 0 stands second in this text, after a palette with a single colour, so a lookup by array
// position would give 1 instead of 3.
TEST(LevelBoundsTest, ThePaletteSizeIsThatOfPaletteZero) {
    EXPECT_EQ(PaletteColours(R"({"colorPalettes":[{"paletteID":1,"colorDataList":[{}]},
        {"paletteID":0,"colorDataList":[{},{},{}]}]})"),
              3);
    // A wrong root type, a missing palette 0, a palette 0 without its colour list and an object in
    // place of the palette array must give no value, not a count of 0.
    for (const char* text : {"", "[]", R"({"colorPalettes":[{"paletteID":1,"colorDataList":[]}]})",
                             R"({"colorPalettes":[{"paletteID":0}]})", R"({"colorPalettes":{}})"}) {
        EXPECT_FALSE(PaletteColours(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace KelvadoPuzzle
