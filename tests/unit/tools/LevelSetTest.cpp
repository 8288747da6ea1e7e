// The difficulty curve of the shipped list and the list built from it: one new colour or box
// at a time up to the whole eight-colour palette, and each palette colour held back until the
// curve reaches its count.

#include <gtest/gtest.h>

#include <algorithm>

#include "src/puzzle/data/LevelGoals.h"
#include "tools/levels/core/LevelSet.h"
#include "tools/levels/core/LevelValidator.h"

namespace {

using namespace KelvadoLevels;

TEST(CurveFor, BringsInOneThingAtATimeUpToTheWholePalette) {
    // Running maxima over the levels so far. An easier level may drop back, and returning to an
    // earlier height does not count as new.
    int colors = 0, boxes = 0;
    bool hidden = false, locks = false;
    for (int n = 1; n <= 150; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        LevelParams p = CurveFor(n).params;
        p.paletteSize = 8;
        EXPECT_EQ(CheckParams(p), "");
        int news = 0;
        // Level 1 is left out because against the starting zeros its colours and boxes would both
        // count as new.
        if (n > 1) {
            EXPECT_LE(p.colors, colors + 1);
            EXPECT_LE(p.boxes, boxes + 1);
            news += p.colors > colors ? 1 : 0;
            news += p.boxes > boxes ? 1 : 0;
        }
        news += !hidden && p.hidden > 0 ? 1 : 0;
        news += !locks && p.locks > 0 ? 1 : 0;
        // The four kinds of news share one allowance: a level that adds a colour cannot also add a
        // box, the first hidden block or the first lock.
        EXPECT_LE(news, 1);
        colors = std::max(colors, p.colors);
        boxes = std::max(boxes, p.boxes);
        hidden = hidden || p.hidden > 0;
        locks = locks || p.locks > 0;
    }
    EXPECT_EQ(colors, 8);
    EXPECT_EQ(CurveFor(150).params.colors, 8);
}

TEST(CurveFor, EachRunOfTenStartsEasyAndEndsOnAPeak) {
    // The runs start at 21, 31 and so on up to 141, so the last peak is level 150.
    for (int first = 21; first <= 141; first += 10) {
        SCOPED_TRACE("levels " + std::to_string(first) + "..");
        CurveStep breather = CurveFor(first);
        CurveStep peak = CurveFor(first + 9);
        EXPECT_LT(breather.pick, peak.pick);
        EXPECT_LT(breather.params.colors, peak.params.colors);
        EXPECT_EQ(breather.params.locks, 0);
        EXPECT_GT(peak.params.locks, 0);
        // Level first - 1 closes the run before, so for first = 31 this compares level 30 with
        // level 40.
        EXPECT_LE(CurveFor(first - 1).pick, peak.pick) << "the picks drift upwards";
    }
}

TEST(BuildLevelSet, DrawsOnlyFromTheColoursTheCurveHasReached) {
    LevelSetRequest request;
    request.count = 6;
    LevelSetResult result = BuildLevelSet(request);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.levels.size(), 6u);
    int reached = 0;
    for (const auto& level : result.levels) {
        reached = std::max(reached, CurveFor(level.levelIndex).params.colors);
        for (const auto& entry : KelvadoPuzzle::LevelGoals::ColorIndexWithCount(level)) {
            // Colours count from 0: once the curve has reached four, only 0 to 3 may appear.
            EXPECT_LT(entry.objective, reached) << "level " << level.levelIndex;
        }
    }
    // Level n sits at index n - 1, so undoUnlock has to lie in 1 to 6 for this request. That level
    // must come with prepared undo moves.
    EXPECT_FALSE(result.levels[static_cast<std::size_t>(request.milestones.undoUnlock - 1)].undoMoves.empty());
}

}  // namespace
