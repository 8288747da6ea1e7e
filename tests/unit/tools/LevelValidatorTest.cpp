// The validator on small lists: each rule of form and content caught with a clear message,
// and levels proven (or not) within their budgets.

#include <gtest/gtest.h>

#include "tests/unit/tools/LevelBuilders.h"
#include "tools/levels/core/LevelSet.h"
#include "tools/levels/core/LevelValidator.h"

namespace {

using namespace KelvadoLevels;
using KelvadoLevelsTest::BoxContents;
using KelvadoLevelsTest::MakeLevel;
using KelvadoPuzzle::AllItems;

// Milestones that ask nothing of a short list.
ValidationOptions Plain() {
    // A test starts from these options and then sets the milestones or solutions it is about, so
    // the other milestones stay out of its way.
    ValidationOptions options;
    options.milestones = {0, 0, 0, 0, 0, 0, 0, 0};
    return options;
}

// Two levels that pass every check: the second is the first with three more moves of room.
std::vector<AllItems> GoodList() {
    // Both levels share one board. Moving the three 1s into the empty box 3 clears them, then 0 ->
    // 1 and 2 -> 1 clear the 0s: five moves in all. A budget of 0 sets no limit, and the 8 of
    // level 2 leaves three moves over.
    std::vector<AllItems> levels = {MakeLevel({{3, {0, 1}}, {3, {0, 1}}, {3, {0, 1}}, {3, {}}}, 0, 1),
                                    MakeLevel({{3, {0, 1}}, {3, {0, 1}}, {3, {0, 1}}, {3, {}}}, 8, 2)};
    return levels;
}

// The level has to match as well as the text, so an error reported for the wrong level does not
// pass. Levels go by their stated number, and 0 stands for errors about the list as a whole.
bool HasError(const ValidationReport& report, int level, const std::string& text) {
    for (const auto& issue : report.issues) {
        if (issue.severity == Severity::Error && issue.levelIndex == level && issue.message.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string Errors(const ValidationReport& report) {
    std::string text;
    for (const auto& issue : report.issues) {
        if (issue.severity == Severity::Error) text += std::to_string(issue.levelIndex) + ": " + issue.message + "\n";
    }
    return text;
}

TEST(LevelValidator, AcceptsAGoodListAndProvesIt) {
    ValidationReport report = ValidateLevels(GoodList(), Plain());
    EXPECT_TRUE(report.Ok()) << Errors(report);
    EXPECT_EQ(report.levelsProven, 2);
}

struct FormCase {
    const char* name;
    void (*spoil)(AllItems&);
    const char* expected;
};

// Cells run from the bottom up; in a cell's items -1 means empty, and -2 after the colour marks it
// hidden. So -2 in first place is read as a colour, and {-1, -2} hides nothing. A fourth 1 breaks
// the multiple of three. A budget of 5 fails although five moves win, because the win must leave
// one move unused.
const FormCase kFormCases[] = {
    {"empty cell below a block", [](AllItems& l) { l.slots.slots[0].gameItems[0].items = {-1}; }, "above an empty cell"},
    {"hidden mark on an empty cell", [](AllItems& l) { l.slots.slots[3].gameItems[0].items = {-1, -2}; }, "hidden mark"},
    {"hidden mark first", [](AllItems& l) { l.slots.slots[0].gameItems[1].items = {-2}; }, "not in the palette"},
    {"size differs from cells", [](AllItems& l) { l.slots.slots[1].size = 5; }, "size 5 differs"},
    {"colour outside the palette", [](AllItems& l) { l.slots.slots[0].gameItems[0].items = {9}; }, "not in the palette"},
    {"objectives miscounted", [](AllItems& l) { l.levelMeta.levelConditions.totalObjectives[0].count = 6; }, "objectives count 6"},
    {"colour not listed", [](AllItems& l) { l.levelMeta.levelConditions.totalObjectives.pop_back(); }, "missing from the objectives"},
    {"not a multiple of three", [](AllItems& l) { l.slots.slots[3].gameItems[0].items = {1}; }, "not a multiple of three"},
    {"box outside the view", [](AllItems& l) { l.slots.slots[0].position.x = -5.6f; }, "outside the view"},
    {"boxes overlap", [](AllItems& l) { l.slots.slots[1].position = l.slots.slots[0].position; }, "overlap"},
    {"depth not zero", [](AllItems& l) { l.slots.slots[0].position.z = 1; }, "z must be 0"},
    {"budget too small", [](AllItems& l) { l.levelMeta.levelConditions.totalMoves = 5; }, "cannot be won within its budget of 5"},
    {"lock without count", [](AllItems& l) { l.slots.slots[2].slotObjectives = {{0, 0}}; }, "count must be above 0"},
};

TEST(LevelValidator, CatchesEachFormFault) {
    for (const auto& c : kFormCases) {
        // A fresh list each time, so a fault from one case does not carry over to the next. The
        // spoiled entry, levels[1], is level 2 in the report.
        auto levels = GoodList();
        c.spoil(levels[1]);
        ValidationReport report = ValidateLevels(levels, Plain());
        EXPECT_TRUE(HasError(report, 2, c.expected)) << c.name << "\n" << Errors(report);
    }
}

TEST(LevelValidator, NeedsLevelsNumberedOneToNInOrder) {
    auto levels = GoodList();
    // The error is filed under the number the level claims, 3, and not under its place in the
    // list.
    levels[1].levelIndex = 3;
    EXPECT_TRUE(HasError(ValidateLevels(levels, Plain()), 3, "should be level 2"));
    EXPECT_TRUE(HasError(ValidateLevels({GoodList()[0]}, Plain()), 0, "two levels or more"));
}

TEST(LevelValidator, AStoredSolutionMustWinWithAMoveToSpare) {
    ValidationOptions options = Plain();
    // Level 1 gets the full five-move win. Level 2 stops after two moves, with a 1 still on box 2
    // and all the 0s in place, so its replay cannot end in a win.
    options.solutions = {{1, {{0, 3}, {1, 3}, {2, 3}, {0, 1}, {2, 1}}}, {2, {{0, 3}, {1, 3}}}};
    ValidationReport report = ValidateLevels(GoodList(), options);
    EXPECT_FALSE(HasError(report, 1, "stored solution"));
    EXPECT_TRUE(HasError(report, 2, "stored solution: the solution ends without the win"));
    EXPECT_EQ(report.levelsProven, 2);  // level 2 is still proven by the solver

    auto tight = GoodList();
    tight[1].levelMeta.levelConditions.totalMoves = 5;  // the five-move win would use the last move
    // Both levels have the same board, so level 1's moves fit level 2. They do win, but with a
    // budget of 5 a solution may take only four.
    options.solutions[1].moves = options.solutions[0].moves;
    EXPECT_TRUE(HasError(ValidateLevels(tight, options), 2, "minus one"));
}

TEST(LevelValidator, FeaturesComeOneAtATimeAndAtTheirLevels) {
    auto levels = GoodList();
    // Level 3 brings a hidden block, a third colour and a fifth box together, where the first two
    // levels have two colours in four boxes.
    levels.push_back(MakeLevel({{3, {0, 1, 2}, {}, {0}}, {3, {0, 1, 2}}, {3, {0, 1, 2}}, {3, {}}, {3, {}}}, 30, 3));
    ValidationOptions options = Plain();
    ValidationReport report = ValidateLevels(levels, options);
    EXPECT_TRUE(HasError(report, 3, "several things at once")) << Errors(report);

    // Level 2 has no hidden block, so naming it as their introduction must fail; moving the
    // introduction to 4 makes the hidden block in level 3 come too early.
    options.milestones.invisibleBlockIntro = 2;
    EXPECT_TRUE(HasError(ValidateLevels(levels, options), 2, "needs hidden blocks"));
    options.milestones.invisibleBlockIntro = 4;
    EXPECT_TRUE(HasError(ValidateLevels(levels, options), 3, "before their introduction"));
}

TEST(LevelValidator, TheFirstLevelFollowsItsTutorial) {
    ValidationOptions options = Plain();
    options.milestones.firstLevelTutorial = 1;
    // Box 0's top (1) cannot go onto box 1's top (0): the scripted first move is refused.
    auto levels = GoodList();
    levels[0] = MakeLevel({{3, {0, 1}}, {3, {1, 0}}, {3, {0, 1}}, {3, {}}}, 0, 1);
    EXPECT_TRUE(HasError(ValidateLevels(levels, options), 1, "tutorial move 0 -> 1"));
    // The script moves 0 -> 1 and 2 -> 1, which joins the three 0s in box 1 and clears them. Only
    // 1s are left, alone in boxes 0, 2 and 3, so no later move can get the player stuck.
    levels[0] = MakeLevel({{3, {1, 0}}, {3, {0}}, {3, {1, 0}}, {3, {1}}}, 0, 1);
    EXPECT_TRUE(ValidateLevels(levels, options).Ok()) << Errors(ValidateLevels(levels, options));
    // Four moves win this board, so it is the limit itself that is refused, not its size.
    levels[0].levelMeta.levelConditions.totalMoves = 9;
    EXPECT_TRUE(HasError(ValidateLevels(levels, options), 1, "no move limit"));
    // After the script box 1 is empty and [1], [2], [4, 3] are left: moving the 3 into box 1
    // leaves four boxes with four different tops and none empty.
    levels[0] = MakeLevel({{2, {1, 0}}, {3, {0}}, {2, {2, 0}}, {2, {4, 3}}}, 0, 1);
    EXPECT_TRUE(HasError(ValidateLevels(levels, options), 1, "the player can make the board stuck"))
        << Errors(ValidateLevels(levels, options));
}

TEST(UndoSeed, MustDescribeAMoveThatLedToTheBoard) {
    auto level = MakeLevel({{3, {0}}, {3, {1, 1}}, {3, {0, 1}}, {3, {0}}});
    ASSERT_TRUE(AddUndoSeed(level));
    UndoSeedCheck check = CheckUndoSeed(level);
    EXPECT_EQ(check.error, "");
    // Undone, one 1 is back on its source.
    int source = level.undoMoves[0]._firstBlock.Index;
    EXPECT_EQ(check.before.boxes[static_cast<std::size_t>(source)].blockColorsIndex.back(), 1);

    // Each copy alters one field of the seed: the moved colour, the blocks stored for the second
    // box, or its number of top layers. Any one of them must be enough for a refusal.
    auto wrongColour = level;
    wrongColour.undoMoves[0]._colorIndex = 0;
    EXPECT_NE(CheckUndoSeed(wrongColour).error, "");
    auto staleSnapshot = level;
    staleSnapshot.undoMoves[0]._secondBlock.BlockColorsIndex = {1};
    EXPECT_NE(CheckUndoSeed(staleSnapshot).error, "");
    auto cleared = level;
    cleared.undoMoves[0]._secondBlock.NumberOfTopLayers = 3;
    EXPECT_NE(CheckUndoSeed(cleared).error, "");
}

}  // namespace

namespace {

// The game starts a challenge intro or a booster tutorial where its own data says; a level
// list checked for other levels than those would let an intro land on a level not built for it.
TEST(LevelValidator, TheMilestonesMustBeWhereTheGamesDataPutsThem) {
    // The unlock levels differ from one another, so mixing up the entries checked below would
    // show. The first-level tutorial appears in neither text, yet has to come out as 1.
    auto game = ParseGameMilestones(
        R"({"data":[{"challengeType":"InvisibleBlock","unlockLevel":5},{"challengeType":"LockedBlock","unlockLevel":9}]})",
        R"({"boosters":[{"type":"Undo","unlockLevel":3},{"type":"Shuffle","unlockLevel":7},
                        {"type":"Recolor","unlockLevel":12},{"type":"AddBox","unlockLevel":0}]})");
    ASSERT_TRUE(game.ok()) << game.error();
    EXPECT_EQ(game.value().lockedBlockIntro, 9);
    EXPECT_EQ(game.value().undoUnlock, 3);
    EXPECT_EQ(game.value().firstLevelTutorial, 1);
    EXPECT_FALSE(ParseGameMilestones("{}", R"({"boosters":[]})").ok());

    ValidationOptions options = Plain();
    options.prove = false;
    options.milestones = game.value();
    options.gameMilestones = game.value();
    // Two levels are too few to reach the introductions at 5 and 9, so the check looks for this
    // one message instead of Ok().
    EXPECT_FALSE(HasError(ValidateLevels(GoodList(), options), 0, "the game's data puts it"));
    options.milestones.lockedBlockIntro = 10;
    EXPECT_TRUE(HasError(ValidateLevels(GoodList(), options), 0, "locked-box introduction: the levels are checked for level 10"));
}

// The shipped data assets and the shipped milestones agree.
TEST(LevelValidator, TheShippedMilestonesMatchTheGamesData) {
    const std::string list = std::string(KELVADO_SOURCE_DIR) + "/assets/Resources/JsonFiles/AllLevels.json";
    auto game = LoadGameMilestonesFor(list);
    ASSERT_TRUE(game && game->ok());
    auto milestones = LoadMilestones(MilestonesPathFor(list));
    ASSERT_TRUE(milestones.ok());
    // Compared as text, so a failure prints both sets of milestones.
    EXPECT_EQ(MilestonesText(game->value()), MilestonesText(milestones.value()));
}

}  // namespace
