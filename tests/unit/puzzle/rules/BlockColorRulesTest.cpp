/*
 * Checks the rules that act on a single box or on a pair of boxes: finding the top run and the
 * matching groups, removing blocks, moving them across and recolouring. Boxes come from MakeBox
 * with colours listed bottom first, so position 0 is the lowest block. The run fields are derived
 * from the block list and have to follow each change to it. Refused calls are checked by comparing
 * the whole box with a fresh copy of its layout.
 */
#include "src/puzzle/rules/BlockColorRules.h"

#include <gtest/gtest.h>

#include "tests/unit/puzzle/rules/BoardBuilder.h"

namespace KelvadoPuzzle {
namespace {

using testing::Hidden;
using testing::MakeBox;

TEST(BlockColorRulesTest, TopRunCountsEqualColoursFromTheTop) {
    struct Case {
        std::vector<testing::Cell> cells;
        int top, run;
    };
    // The field topColorIndex holds the colour on top, not its position, and is -1 for an empty
    // box. Counting stops at the first other colour: {2, 1, 1} gives colour 1 with a run of 2, and
    // {1, 3, 1} a run of 1.
    for (const Case& c : std::vector<Case>{{{}, -1, 0}, {{1}, 1, 1}, {{2, 1, 1}, 1, 2}, {{3, 3, 3}, 3, 3}, {{1, 3, 1}, 1, 1}}) {
        BoxState box = MakeBox({c.cells, 5});
        EXPECT_EQ(box.topColorIndex, c.top);
        EXPECT_EQ(box.numberOfTopColorLayers, c.run);
    }
}

TEST(BlockColorRulesTest, MatchGroupsListEveryRunOfThreeOrMoreTopFirst) {
    struct Case {
        std::vector<testing::Cell> cells;
        std::vector<MatchGroup> groups;
    };
    // A group is its highest position and its length, counted downwards. In the first case {7, 4}
    // covers positions 7 to 4 and {2, 3} covers 2 to 0, while the single 1 at position 3 belongs
    // to no group.
    const std::vector<Case> cases = {
        {{2, 2, 2, 1, 3, 3, 3, 3}, {{7, 4}, {2, 3}}},
        {{1, 1, 2, 1}, {}},
        {{1, 1}, {}},
        {{5, 5, 5, 5, 5}, {{4, 5}}},
        {{4, 6, 6, 6, 4}, {{3, 3}}},
        {{Hidden(2), 2, 2}, {{2, 3}}},  // hidden blocks match like any other
    };
    for (const Case& c : cases) EXPECT_EQ(FindAllMatchThreeGroups(MakeBox({c.cells, 8})), c.groups);
}

TEST(BlockColorRulesTest, RemoversClipTheirCountAndRefusePositionsOutsideTheBox) {
    BoxState box = MakeBox({{4, 4, 5}});
    EXPECT_TRUE(box.RemoveColorRangeFromIndex(3, 1));  // count clipped to 2
    EXPECT_EQ(box.blockColorsIndex, (std::vector<int>{5}));

    BoxState full = MakeBox({{1, 2, 3}});
    EXPECT_TRUE(full.RemoveLastBlockColors(5));
    // The run fields are recomputed before they are read; an emptied box goes back to colour -1
    // and run 0.
    FindNumberOfTopLayers(full);
    EXPECT_TRUE(full.IsEmpty());
    EXPECT_EQ(full.topColorIndex, -1);
    EXPECT_EQ(full.numberOfTopColorLayers, 0);

    BoxState untouched = MakeBox({{1, 2, 3}});
    // Position 3 is one past the top of a box of three, so it is refused, unlike a count that is
    // too large, which is clipped.
    EXPECT_FALSE(untouched.RemoveColorRangeFromIndex(1, 3));
    EXPECT_FALSE(untouched.RemoveColorRangeFromIndex(-1, 0));
    EXPECT_FALSE(untouched.RemoveLastBlockColors(-1));
    EXPECT_EQ(untouched, MakeBox({{1, 2, 3}}));
}

TEST(BlockColorRulesTest, TransferMovesTheTopBlocksAndRecomputesBothRuns) {
    BoxState source = MakeBox({{1, 3, 3, 3}});
    BoxState receiver = MakeBox({{3}});
    ASSERT_TRUE(UpdateColorValues(receiver, source, 2));
    EXPECT_EQ(receiver.blockColorsIndex, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(receiver.numberOfTopColorLayers, 3);
    EXPECT_EQ(source.blockColorsIndex, (std::vector<int>{1, 3}));
    EXPECT_EQ(source.numberOfTopColorLayers, 1);
}

TEST(BlockColorRulesTest, TransferLandsTheSourcesTopBlockLowestAndKeepsCovers) {
    BoxState source = MakeBox({{0, Hidden(2), 2}});
    BoxState receiver = MakeBox({{}});
    // The top block leaves first and lands lowest, so the order turns over: the open 2 ends at
    // position 0 and the covered 2 at position 1, its flag moving with it.
    ASSERT_TRUE(UpdateColorValues(receiver, source, 2));
    EXPECT_EQ(receiver.hiddenBlocks, (std::vector<std::uint8_t>{0, 1}));
    EXPECT_EQ(source.hiddenBlocks, (std::vector<std::uint8_t>{0}));
}

TEST(BlockColorRulesTest, TransferBeyondTheSourceOrTheReceiversRoomIsRefused) {
    BoxState source = MakeBox({{1, 1}});
    BoxState receiver = MakeBox({{1, 1, 1}, 4});
    // The receiver has room for one block. A count of 2 is refused outright instead of being cut
    // to 1, and neither box is touched.
    EXPECT_FALSE(UpdateColorValues(receiver, source, 2));
    EXPECT_FALSE(UpdateColorValues(receiver, source, 3));
    EXPECT_EQ(source, MakeBox({{1, 1}}));
    EXPECT_EQ(receiver, MakeBox({{1, 1, 1}, 4}));
}

TEST(BlockColorRulesTest, ClearingGroupsRemovesHighestFirstSoLowerPositionsStayValid) {
    BoxState box = MakeBox({{2, 2, 2, 1, 3, 3, 3, 3}, 8});
    // The groups are passed lowest first and sorted in place. Had {2, 3} gone first, the 3s would
    // have slid from 7..4 to 4..1 and {7, 4} would point at the wrong blocks.
    std::vector<MatchGroup> groups = {{2, 3}, {7, 4}};
    ASSERT_TRUE(UpdateColorValuesOfMatchBlocks(box, groups));
    EXPECT_EQ(groups.front().startIndex, 7);
    EXPECT_EQ(box.blockColorsIndex, (std::vector<int>{1}));
    EXPECT_EQ(box.topColorIndex, 1);
    EXPECT_EQ(box.hiddenBlocks.size(), 1u);
}

TEST(BlockColorRulesTest, RecolorReplacesBlocksAndLockObjectivesOfOneColour) {
    BoxState box = MakeBox({{1, 2, 1}, 4, {{1, 3}, {2, 3}}});
    box.ReplaceColor(1, 5);
    box.UpdateLockedObjectivesColor(1, 5);
    EXPECT_EQ(box.blockColorsIndex, (std::vector<int>{5, 2, 5}));
    EXPECT_EQ(box.lockedObjectives, (std::vector<TotalObjective>{{5, 3}, {2, 3}}));
}

}  // namespace
}  // namespace KelvadoPuzzle
