// The generator: proven levels only, duplicates up to box order and colour renaming, the same
// levels for the same seed, budgets from the solution with a shrinking margin.

#include <gtest/gtest.h>

#include "src/puzzle/data/LevelGoals.h"
#include "tests/unit/tools/LevelBuilders.h"
#include "tools/levels/core/LevelFiles.h"
#include "tools/levels/core/LevelGenerator.h"
#include "tools/levels/core/LevelSignature.h"
#include "tools/levels/core/LevelValidator.h"

namespace {

using namespace KelvadoLevels;
using KelvadoLevelsTest::MakeLevel;

// Only the seed differs between callers, so two results from this request can differ only because
// of it.
GenerateRequest SmallRequest(std::uint64_t seed) {
    GenerateRequest request;
    request.params.boxes = 5;
    request.params.capacity = 4;
    request.params.colors = 4;
    request.params.emptyBoxes = 1;
    request.params.hidden = 2;
    request.count = 6;
    request.seed = seed;
    request.firstLevelNumber = 20;
    return request;
}

TEST(LevelGenerator, MakesDistinctProvenLevelsWithinTheirBudgets) {
    GenerateResult result = GenerateLevels(SmallRequest(7));
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.levels.size(), 6u);
    std::vector<std::string> signatures;
    for (const auto& rated : result.levels) {
        const auto& level = rated.level;
        auto board = KelvadoPuzzle::BoardFromLevel(level);
        EXPECT_EQ(CheckSolution(board, rated.solution), "") << level.levelIndex;
        // The budget leaves at least two moves beyond the solution, the same floor the MoveBudget
        // test checks.
        EXPECT_GE(level.levelMeta.levelConditions.totalMoves, static_cast<int>(rated.solution.size()) + 2);
        EXPECT_EQ(KelvadoPuzzle::LevelGoals::GetTotalInvisibleBlocksCount(level), 2);
        ValidationOptions options;
        options.milestones = {};
        options.milestones.invisibleBlockIntro = 1;  // hidden blocks are allowed from the start here
        // The boosters and tutorials are set to 0 so that their default unlock levels ask nothing
        // of these levels, which are numbered from 20 and carry no tutorial.
        options.milestones.undoUnlock = 0;
        options.milestones.shuffleUnlock = 0;
        options.milestones.recolorUnlock = 0;
        options.milestones.firstLevelTutorial = 0;
        options.milestones.secondLevelTutorial = 0;
        // Only issues of severity Error fail the test; milder ones may occur.
        for (const auto& issue : CheckLevel(level, 100, options)) {
            EXPECT_NE(issue.severity, Severity::Error) << level.levelIndex << ": " << issue.message;
        }
        signatures.push_back(LevelSignature(level));
    }
    // std::unique only finds equal neighbours, so the signatures are sorted first. It returns
    // end() when it had nothing to drop, which means no two levels share a signature.
    std::sort(signatures.begin(), signatures.end());
    EXPECT_EQ(std::unique(signatures.begin(), signatures.end()), signatures.end());
    EXPECT_EQ(result.levels.front().level.levelIndex, 20);
}

TEST(LevelGenerator, TheSameSeedGivesTheSameLevels) {
    auto a = GenerateLevels(SmallRequest(11));
    auto b = GenerateLevels(SmallRequest(11));
    auto c = GenerateLevels(SmallRequest(12));
    // The levels are taken out of the results so they can be compared as list text, which covers
    // whatever the file format writes.
    std::vector<KelvadoPuzzle::AllItems> la, lb, lc;
    for (auto& r : a.levels) la.push_back(r.level);
    for (auto& r : b.levels) lb.push_back(r.level);
    for (auto& r : c.levels) lc.push_back(r.level);
    EXPECT_EQ(LevelListText(la), LevelListText(lb));
    EXPECT_NE(LevelListText(la), LevelListText(lc));
}

TEST(LevelGenerator, RefusesParametersThatCannotMakeALevel) {
    LevelParams p;
    p.blocksPerColor = 4;
    EXPECT_NE(CheckParams(p), "");
    // Each reset to the defaults keeps the previous bad value from causing the next refusal.
    p = {};
    p.boxes = 3;
    // With all three boxes empty there is no box left to hold blocks.
    p.emptyBoxes = 3;
    EXPECT_NE(CheckParams(p), "");
    p = {};
    p.colors = 9;
    EXPECT_NE(CheckParams(p), "");
    p = {};
    // Two boxes of three make six cells, so no cell is free for a first move.
    p.boxes = 2;
    p.capacity = 3;
    p.colors = 2;
    p.emptyBoxes = 0;  // six blocks fill both boxes
    EXPECT_NE(CheckParams(p), "");
    GenerateRequest bad;
    // The same full board now goes through the generator, which has to report the refusal in its
    // error text.
    bad.params = p;
    EXPECT_NE(GenerateLevels(bad).error, "");
}

TEST(MoveBudget, TheMarginShrinksButNeverBelowTwo) {
    EXPECT_EQ(MoveBudget(10, 1), 20);
    // Taking the solution length of 20 off both budgets compares the margins alone.
    EXPECT_LT(MoveBudget(20, 150) - 20, MoveBudget(20, 40) - 20);
    EXPECT_EQ(MoveBudget(20, 150), 25);
    // The solution of 20 moves gets a margin of 5 at level 150; one of 2 moves still gets 2, which
    // makes 4.
    EXPECT_EQ(MoveBudget(2, 150), 4);
}

TEST(LevelSignature, IgnoresBoxOrderAndColourNamesOnly) {
    auto a = MakeLevel({{3, {0, 1}}, {3, {1, 0}}, {3, {}}});
    auto reordered = MakeLevel({{3, {}}, {3, {1, 0}}, {3, {0, 1}}});
    // Colour 0 becomes 5 and 1 becomes 2 in both boxes, so the pattern stays the same.
    auto renamed = MakeLevel({{3, {5, 2}}, {3, {2, 5}}, {3, {}}});
    // Two equal boxes instead of two mirrored ones: no renaming turns one into the other.
    auto different = MakeLevel({{3, {0, 1}}, {3, {0, 1}}, {3, {}}});
    auto hidden = MakeLevel({{3, {0, 1}, {}, {0}}, {3, {1, 0}}, {3, {}}});
    auto locked = MakeLevel({{3, {0, 1}, {{1, 3}}}, {3, {1, 0}}, {3, {}}});
    EXPECT_EQ(LevelSignature(a), LevelSignature(reordered));
    EXPECT_EQ(LevelSignature(a), LevelSignature(renamed));
    EXPECT_NE(LevelSignature(a), LevelSignature(different));
    EXPECT_NE(LevelSignature(a), LevelSignature(hidden));
    EXPECT_NE(LevelSignature(a), LevelSignature(locked));
}

}  // namespace
