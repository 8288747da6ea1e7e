// The shuffle and recolour rules on plain board values, with a scripted random source: the
// demand the other boxes' top runs make, the order built from it, and the colour choice on a
// tally. (The rules' statistics with the game's random source are covered with the boosters.)

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

#include "src/puzzle/rules/RecolorRules.h"
#include "src/puzzle/rules/ShuffleRules.h"
#include "tests/unit/puzzle/rules/BoardBuilder.h"

namespace KelvadoPuzzle::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Shuffles keep their order; choices take the scripted positions in turn (then the first).
struct ScriptedRandom {
    std::deque<std::size_t> picks;
    template <class T>
    void Shuffle(std::vector<T>&) {}
    template <class T>
    const T& Choose(const std::vector<T>& items) {
        std::size_t i = picks.empty() ? 0 : picks.front();
        if (!picks.empty()) picks.pop_front();
        return items[i];
    }
};

TEST(ShuffleRules, DemandSumsTheOtherBoxesTopRunsPerColourInFirstMetOrder) {
    BoardState board = MakeBoard({{{0, 1, 1}}, {{2, 2, 0}}, {{}}, {{0, 1}}, {{3, 2, 2}}});
    EXPECT_THAT(ShuffleDemand(board, 0), ElementsAre(Pair(0, 1), Pair(1, 1), Pair(2, 2)));
    EXPECT_THAT(ShuffleDemand(board, 4), ElementsAre(Pair(1, 3), Pair(0, 1)));
    // A box that is not on the board excludes nothing.
    EXPECT_THAT(ShuffleDemand(board, -1), ElementsAre(Pair(1, 3), Pair(0, 1), Pair(2, 2)));
}

TEST(ShuffleRules, OrderPutsTheMostDemandedRunOnTopAndTheOthersBelow) {
    ScriptedRandom random;
    std::vector<int> colors = {0, 1, 2, 1, 0};
    std::vector<int> order = GetShuffledOrder(colors, {{2, 1}, {0, 3}}, random);
    EXPECT_THAT(ColorsOf(order, colors), ElementsAre(2, 1, 1, 0, 0));
    EXPECT_THAT(order, ElementsAre(2, 3, 1, 4, 0));
}

TEST(RecolorRules, ChoiceMovesTheOldColoursBlocksToAColourStillOnTheBoard) {
    ScriptedRandom random{{1}};
    ColorTally tally = {{0, 3}, {1, 0}, {2, 6}};
    EXPECT_EQ(ChooseRecolor(tally, random), std::make_pair(2, 0));
    EXPECT_THAT(tally, ElementsAre(Pair(0, 9), Pair(1, 0), Pair(2, 0)));

    ColorTally single = {{4, 5}};
    EXPECT_EQ(ChooseRecolor(single, random), std::make_pair(0, 0));
    EXPECT_EQ(single[4], 5);
    ColorTally empty = {{0, 0}};
    EXPECT_EQ(ChooseRecolor(empty, random), std::nullopt);
}

}  // namespace
}  // namespace KelvadoPuzzle::testing
