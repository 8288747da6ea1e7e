// The boosters' pure rules: the shuffle's new order and spread, the recolor's colour pair, and
// the settings asset.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "src/boosters/BoosterController.h"
#include "src/boosters/BoosterDatabase.h"
#include "src/boosters/BoosterRecolor.h"
#include "src/boosters/BoosterShuffle.h"
#include "src/presentation/ShuffleAnimation.h"
#include "src/puzzle/rules/ShuffleRules.h"
#include "src/puzzle/board/LevelManager.h"

namespace KelvadoPuzzle {
namespace {

using ::testing::ElementsAre;

// An order lists source positions, so entry i names the block that ends at place i. With colours
// {0, 1, 0, 1}, the order {0, 2, 1, 3} gives {0, 0, 1, 1}.
std::vector<int> ColorsAfter(const std::vector<int>& colors, const std::vector<int>& order) {
    std::vector<int> result;
    for (int p : order) result.push_back(colors[static_cast<std::size_t>(p)]);
    return result;
}

// Every colour forms one contiguous run.
bool Grouped(const std::vector<int>& colors) {
    // Holds the colours whose run has ended. In {0, 1, 0} colour 0 is closed at index 0 because
    // its neighbour differs, so meeting it again at index 2 fails the check. An empty list counts
    // as grouped.
    std::set<int> closed;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (closed.count(colors[i])) return false;
        if (i + 1 < colors.size() && colors[i + 1] != colors[i]) closed.insert(colors[i]);
    }
    return true;
}

constexpr int kRed = 0, kBlue = 1, kGreen = 2;

TEST(ShuffleOrder, MostDemandedColourEndsOnTop) {
    engine::Random random(1);
    // Boxes are listed from bottom to top, so the last element is the top block. Blue has the
    // higher demand, 2 against 1, and must come last.
    std::vector<int> colors = {kRed, kBlue, kRed, kBlue};
    // Another box shows two blues on top, a third one red.
    std::vector<int> order = GetShuffledOrder(colors, {{kRed, 1}, {kBlue, 2}}, random);
    EXPECT_THAT(ColorsAfter(colors, order), ElementsAre(kRed, kRed, kBlue, kBlue));
    // Each block is used once.
    std::vector<int> sorted = order;
    // Comparing colours alone would miss a repeated index: {0, 0, 1, 3} yields the same colours as
    // {0, 2, 1, 3}. Sorting shows that the order is a true permutation.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ElementsAre(0, 1, 2, 3));
}

TEST(ShuffleOrder, EqualDemandKeepsFirstMetColour) {
    engine::Random random(3);
    std::vector<int> colors = {kRed, kBlue, kGreen, kBlue, kRed};
    // Green and blue tie at 1. Green wins because the demand list names it first, although blue is
    // met before green from either end of the box.
    std::vector<int> order = GetShuffledOrder(colors, {{kGreen, 1}, {kBlue, 1}}, random);
    EXPECT_EQ(ColorsAfter(colors, order).back(), kGreen);
}

TEST(ShuffleOrder, WithoutDemandEveryColourIsContiguousInRandomGroupOrder) {
    std::vector<int> colors = {kRed, kBlue, kGreen, kRed, kBlue, kGreen};
    std::set<std::vector<int>> seen;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        engine::Random random(seed);
        // The demand names only colour 5, which this box does not hold, so no colour is preferred
        // and the groups may come in any order.
        std::vector<int> result = ColorsAfter(colors, GetShuffledOrder(colors, {{5, 3}}, random));
        EXPECT_TRUE(Grouped(result));
        seen.insert(result);
    }
    EXPECT_GT(seen.size(), 1u);  // the group order varies
}

TEST(ShuffleOrder, AlreadyGroupedBoxIsRetriedAndMayStayUnchanged) {
    // Two colours already grouped with the preferred one on top: the first order equals the
    // current one, so random regroupings are tried.
    std::vector<int> colors = {kRed, kRed, kBlue};
    int changed = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        engine::Random random(seed);
        std::vector<int> result = ColorsAfter(colors, GetShuffledOrder(colors, {{kBlue, 1}}, random));
        EXPECT_TRUE(Grouped(result));
        // Adds one for each seed whose colours differ. The only grouped layouts are red, red, blue
        // and blue, red, red, so a change means the demanded blue has left the top. Swapping the
        // two reds does not count.
        changed += result != colors;
    }
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, 40);  // after three tries the box can end unchanged
    engine::Random random(9);
    // A box of one colour has no different colour layout to find. The call must still end and
    // return each index once.
    EXPECT_THAT(GetShuffledOrder({kRed, kRed}, {}, random), ::testing::UnorderedElementsAre(0, 1));
}

TEST(ShuffleSpread, BlocksMoveApartAroundTheMiddle) {
    std::vector<float> five;
    // With five blocks the offset is (index - 2) * 0.3, so the middle block stays put and the
    // outer ones move 0.6.
    for (int i = 0; i < 5; ++i) five.push_back(ShuffleSpreadOffset(i, 5));
    EXPECT_THAT(five, ElementsAre(::testing::FloatNear(-0.6f, 1e-5f), ::testing::FloatNear(-0.3f, 1e-5f), 0.0f,
                                  ::testing::FloatNear(0.3f, 1e-5f), ::testing::FloatNear(0.6f, 1e-5f)));
    EXPECT_FLOAT_EQ(ShuffleSpreadOffset(0, 2), -0.3f);
    // Two blocks part evenly. The rule seen with four blocks, (index - count / 2) * 0.3, would
    // leave this one at 0 instead of 0.3.
    EXPECT_FLOAT_EQ(ShuffleSpreadOffset(1, 2), 0.3f);
    EXPECT_FLOAT_EQ(ShuffleSpreadOffset(2, 4), 0.0f);
    EXPECT_FLOAT_EQ(ShuffleSpreadOffset(3, 4), 0.3f);
}

TEST(RecolorIndexes, NewColourIsOneStillOnTheBoard) {
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        engine::Random random(seed);
        // The tally maps a colour to its number of blocks. Colours 1 and 3 are known but have no
        // blocks, so they must not be chosen while 0 and 2 both have some.
        std::map<int, int> tally = {{0, 3}, {1, 0}, {2, 6}, {3, 0}};
        auto [oldColor, newColor] = LevelManager::RecolorIndexes(tally, random);
        EXPECT_TRUE(oldColor == 0 || oldColor == 2);
        EXPECT_EQ(newColor, oldColor == 0 ? 2 : 0);
        EXPECT_EQ(tally[oldColor], 0);
        // The call also updates the tally it is given: the old colour's blocks are added to the
        // new one, 3 + 6 = 9 whichever way the pair falls.
        EXPECT_EQ(tally[newColor], 9);
    }
}

TEST(RecolorIndexes, FallsBackToAnEmptyColourOnlyWhenNoOtherHasBlocks) {
    std::set<int> chosen;
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        engine::Random random(seed);
        // Only colour 1 has blocks, so it must be the old colour, and the new one can only come
        // from the empty colours 0 and 2.
        std::map<int, int> tally = {{0, 0}, {1, 4}, {2, 0}};
        auto [oldColor, newColor] = LevelManager::RecolorIndexes(tally, random);
        EXPECT_EQ(oldColor, 1);
        EXPECT_TRUE(newColor == 0 || newColor == 2);
        EXPECT_EQ(tally[newColor], 4);
        chosen.insert(newColor);
    }
    // Over the 30 seeds both empty colours must turn up, so the fallback is a random pick and not
    // the first entry.
    EXPECT_EQ(chosen.size(), 2u);
}

TEST(RecolorIndexes, NoPairLeavesTheTallyUntouched) {
    engine::Random random(1);
    engine::LogCapture capture;
    std::map<int, int> empty = {{0, 0}, {1, 0}};
    // A pair with equal halves is the answer for "nothing to recolor", since a real recolor has
    // two different colours.
    EXPECT_EQ(LevelManager::RecolorIndexes(empty, random), std::make_pair(0, 0));
    EXPECT_THAT(empty, ElementsAre(std::make_pair(0, 0), std::make_pair(1, 0)));
    EXPECT_TRUE(capture.Contains("No valid colors left to recolor."));

    // The first capture already holds the message, so a new one is needed to show that the next
    // call does not log it.
    engine::LogCapture quiet;
    // One colour with blocks but no other entry to turn into also gives no pair. This case stays
    // silent, unlike a board without blocks.
    std::map<int, int> single = {{4, 5}};
    EXPECT_EQ(LevelManager::RecolorIndexes(single, random), std::make_pair(0, 0));
    EXPECT_EQ(single[4], 5);
    EXPECT_FALSE(quiet.Contains("No valid colors"));
}

TEST(BoosterDatabase, ShippedAssetHasAllFourBoostersAtTheMilestoneLevels) {
    // The path starts from the source directory, so the test does not depend on the working
    // directory.
    std::ifstream file(std::string(KELVADO_SOURCE_DIR) + "/assets/Resources/Data/Boosters.json");
    std::stringstream text;
    text << file.rdbuf();
    engine::Result<BoosterDatabase> database = BoosterDatabase::FromJson(text.str());
    ASSERT_TRUE(database) << database.error();
    // Keyed by type, so a repeated booster would collapse into one entry and the size check below
    // would see fewer than four.
    std::map<BoosterType, int> unlock;
    for (const auto& settings : database->Boosters()) {
        unlock[settings->Type()] = settings->UnlockLevel();
        EXPECT_GE(settings->NoOfClaim(), 1);
        EXPECT_GE(settings->NoOfBuy(), 1);
        EXPECT_FALSE(settings->Title().empty());
    }
    // Has to run before the lookups below: operator[] inserts 0 for an absent type, which for
    // AddBox would look like the expected level.
    EXPECT_EQ(unlock.size(), 4u);
    EXPECT_EQ(unlock[BoosterType::Undo], 3);
    EXPECT_EQ(unlock[BoosterType::Shuffle], 7);
    EXPECT_EQ(unlock[BoosterType::Recolor], 12);
    EXPECT_EQ(unlock[BoosterType::AddBox], 0);
}

TEST(BoosterDatabase, BadEntriesAreRejectedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The limits differ: noOfClaim must be at least 1, while unlockLevel may be 0 but not
    // negative. The last entry lacks both unlockLevel and noOfBuy, and the message has to name
    // unlockLevel.
    for (const Case& c : {Case{"[]", "boosters"},
                          Case{R"({"boosters":[{"type":"Magic","unlockLevel":1,"noOfClaim":1,"coins":1,"noOfBuy":1}]})",
                               "unknown type"},
                          Case{R"({"boosters":[{"type":"Undo","unlockLevel":1,"noOfClaim":0,"coins":1,"noOfBuy":1}]})",
                               "noOfClaim"},
                          Case{R"({"boosters":[{"type":"Undo","unlockLevel":-1,"noOfClaim":1,"coins":1,"noOfBuy":1}]})",
                               "unlockLevel"},
                          Case{R"({"boosters":[{"type":"Undo","noOfClaim":1,"coins":1}]})", "unlockLevel"}}) {
        engine::Result<BoosterDatabase> database = BoosterDatabase::FromJson(c.text);
        EXPECT_FALSE(database) << c.text;
        EXPECT_THAT(database.error(), ::testing::HasSubstr(c.message)) << c.text;
    }
}

TEST(BoosterDatabase, TextAfterTheValueIsRefused) {
    const std::string valid = R"({"boosters":[{"type":"Undo","unlockLevel":1,"noOfClaim":1,"coins":1,"noOfBuy":1}]})";
    EXPECT_TRUE(BoosterDatabase::FromJson(valid + "\n"));
    // The explicit length of 5 keeps the leading NUL and the text behind it. Built from the
    // pointer alone, the string would be empty and the input would equal the valid one.
    EXPECT_FALSE(BoosterDatabase::FromJson(valid + std::string("\0junk", 5)));
    EXPECT_FALSE(BoosterDatabase::FromJson(valid + " x"));
}

}  // namespace
}  // namespace KelvadoPuzzle

namespace KelvadoPuzzle {
namespace {

TEST(BoosterFlyIn, FirstFourIconsAroundTheSpawnPointTheRestWithinOneUnit) {
    engine::App app;  // the later offsets come from the app's random source
    EXPECT_EQ(BoosterController::SpawnOffset(0), engine::Vec3(0, 1, 0));
    EXPECT_EQ(BoosterController::SpawnOffset(1), engine::Vec3(-1, 0, 0));
    EXPECT_EQ(BoosterController::SpawnOffset(2), engine::Vec3(1, 0, 0));
    EXPECT_EQ(BoosterController::SpawnOffset(3), engine::Vec3(0, -1, 0));
    // From index 4 on the offsets are random, so only their bounds can be checked: one unit each
    // way in x and y, and no depth.
    for (int i = 4; i < 20; ++i) {
        engine::Vec3 offset = BoosterController::SpawnOffset(i);
        EXPECT_LE(std::abs(offset.x), 1.0f);
        EXPECT_LE(std::abs(offset.y), 1.0f);
        EXPECT_EQ(offset.z, 0.0f);
    }
    // Both values fit a start of 0.1 s plus 0.15 s per icon: 0.1 + 3 * 0.15 = 0.55.
    EXPECT_FLOAT_EQ(BoosterController::IconDelay(0), 0.1f);
    EXPECT_FLOAT_EQ(BoosterController::IconDelay(3), 0.55f);
}

}  // namespace
}  // namespace KelvadoPuzzle
