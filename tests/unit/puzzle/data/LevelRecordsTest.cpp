/*
 * Checks that level records survive the trip through JSON, that JsonHelper wraps arrays in an
 * "Items" object, and that LevelGoals and BoardFromLevel derive the right sums and starting board
 * from a level. Most levels are written as JSON and read by ParseLevel, so those goal and board
 * tests depend on the reader too. The saturation and move tests fill the records directly, which
 * keeps them free of JSON.
 */
#include "src/puzzle/data/LevelRecords.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/json/Json.h"
#include "src/puzzle/data/JsonHelper.h"
#include "src/puzzle/data/LevelGoals.h"

namespace KelvadoPuzzle {
namespace {

using engine::json::Profile;

// The result has two layers: the outer one fails on a parse error, and the inner one may still
// hold no level. EXPECT is used because the ASSERT macros need a function returning void; on
// failure the caller gets a default level and carries on.
AllItems ParseLevel(const std::string& text) {
    auto parsed = engine::json::Parse<AllItems>(text, Profile::Plain);
    EXPECT_TRUE(parsed && *parsed) << parsed.error();
    return parsed && *parsed ? **parsed : AllItems{};
}

TEST(LevelRecordsTest, CellsReadAsBlocksHiddenBlocksOrEmptyCells) {
    // Five spellings of a cell: a hidden block of colour 3, a plain one, then three that hold no
    // block, by -1, by an empty list and by leaving out the member.
    AllItems level = ParseLevel(R"({"levelIndex":3,"slots":{"slots":[{"gameItems":[
        {"items":[3,-2]},{"items":[3]},{"items":[-1]},{"items":[]},{}]}]}})");
    const auto& cells = level.slots.slots.at(0).gameItems;
    // Must stop the test on a wrong size, since the lines below index the cells unchecked.
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_TRUE(cells[0].HasBlock() && cells[0].IsHidden());
    EXPECT_EQ(cells[0].ColorIndex(), 3);
    EXPECT_TRUE(cells[1].HasBlock() && !cells[1].IsHidden());
    for (int i : {2, 3, 4}) EXPECT_FALSE(cells[i].HasBlock()) << i;
}

TEST(LevelRecordsTest, AbsentMembersKeepTheirDefaultsAndUnusedOnesAreCarried) {
    // Besides leaving members out, the text gives obstacleObjectives two entries, so finding that
    // list empty below shows that reading ignores it.
    AllItems level = ParseLevel(R"({"levelIndex":7,"levelMeta":{"difficulty":99,"obstacleObjectives":[1,2],
        "levelConditions":{"totalMoves":12}},"slots":{"slots":[{"type":5,"index":40,"size":2,
        "rotation":{"x":1.5,"y":2,"z":3}}]}})");
    EXPECT_EQ(level.levelMeta.levelConditions.totalTime, -1);
    EXPECT_EQ(level.levelMeta.levelConditions.totalMoves, 12);
    EXPECT_TRUE(level.levelMeta.obstacleObjectives.empty());
    EXPECT_TRUE(level.slots.slots[0].slotObjectives.empty());
    EXPECT_TRUE(level.undoMoves.empty());
    // 1.5 has an exact float form, so comparing with == is sound here.
    EXPECT_EQ(level.slots.slots[0].rotation.x, 1.5f);
}

TEST(LevelRecordsTest, WritingKeepsMemberOrderAndNeverWritesObstacleObjectives) {
    AllItems level;
    level.levelIndex = 2;
    // Given an entry so that its absence from the text cannot be explained by an empty list.
    level.levelMeta.obstacleObjectives.push_back(engine::json::Value(5));
    Slot slot;
    slot.gameItems = {GameItem{{1, -2}}};
    // 0.1f has no exact binary form; it must be written as 0.1, not with the extra digits it gains
    // when widened to double, and the whole number 0 must keep its decimal point as 0.0.
    slot.position = {0.1f, -2.5f, 0};
    level.slots.slots.push_back(slot);
    level.undoMoves.push_back(Move{{1, {0, 2}, 0}, {2, {2, 2}, 1}, 1, 2});
    std::string text = engine::json::ToJson(level);
    EXPECT_EQ(text.find("obstacleObjectives"), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a prefix test that fixes the
    // order of the leading members.
    EXPECT_EQ(text.rfind(R"({"levelIndex":2,"levelMeta":{"difficulty":0,"levelConditions":{"totalTime":-1,)", 0), 0u);
    EXPECT_NE(text.find(R"("position":{"x":0.1,"y":-2.5,"z":0.0})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("undoMoves":[{"_firstBlock":{"NumberOfTopLayers":1,"BlockColorsIndex":[0,2],"Index":0},)"),
              std::string::npos) << text;
    // Writing, reading and writing again must give identical text, which exposes any written
    // member that the reader drops or alters.
    EXPECT_EQ(engine::json::ToJson(ParseLevel(text)), text);
}

TEST(LevelRecordsTest, AWrongTypeIsAnErrorNamingTheMember) {
    auto parsed = engine::json::Parse<AllItems>(R"({"levelIndex":"one"})", Profile::Plain);
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().find("levelIndex"), std::string::npos) << parsed.error();
}

TEST(JsonHelperTest, TheItemsWrapperReadsAndWritesArrays) {
    std::vector<Move> moves = {Move{{1, {3}, 0}, {2, {3, 3}, 1}, 2, 3}};
    std::string pretty = JsonHelper::ToJson(moves, true);
    // Pretty output is fixed to line breaks and four spaces of indentation; the compact form below
    // has neither.
    EXPECT_EQ(pretty.rfind("{\n    \"Items\": [\n", 0), 0u) << pretty;
    EXPECT_EQ(JsonHelper::ToJson(moves, false).rfind(R"({"Items":[{"_firstBlock":)", 0), 0u);

    auto back = JsonHelper::FromJson<Move>(pretty);
    ASSERT_TRUE(back && *back);
    ASSERT_EQ((*back)->size(), 1u);
    EXPECT_EQ((**back)[0]._secondBlock.BlockColorsIndex, (std::vector<int>{3, 3}));
    // An object without "Items" is a valid empty array, whereas the cut-off text on the next line
    // is an error.
    EXPECT_TRUE(JsonHelper::FromJson<Move>("{}").value()->empty());
    EXPECT_FALSE(JsonHelper::FromJson<Move>(R"({"Items":[)"));
}

TEST(LevelGoalsTest, GoalsComeFromObjectivesMarksAndLockedSlots) {
    // Colour 4 is listed twice, around colour 2, to show that counts are merged per colour (3 + 6
    // = 9) and come out in ascending colour order, while the total is 3 + 3 + 6 = 12.
    AllItems level = ParseLevel(R"({"levelIndex":1,"levelMeta":{"levelConditions":{"totalMoves":20,
        "totalObjectives":[{"objective":4,"count":3},{"objective":2,"count":3},{"objective":4,"count":6}]}},
        "slots":{"slots":[
          {"size":3,"gameItems":[{"items":[2]},{"items":[2]},{"items":[-1]},{"items":[]}]},
          {"size":3,"gameItems":[{"items":[4,-2]},{"items":[4,-2]},{"items":[-1,-2]}],"slotObjectives":[]},
          {"size":5,"gameItems":[{"items":[4]}],"slotObjectives":[{"objective":2,"count":3}]}]}})");
    EXPECT_EQ(LevelGoals::GetTotalBlocksCount(level), 12);
    EXPECT_EQ(LevelGoals::GetTotalInvisibleBlocksCount(level), 3);  // the mark on an empty cell counts too
    // Only the third box counts as locked: the second has an objective list, but an empty one.
    EXPECT_EQ(LevelGoals::GetTotalLockBoxCount(level), 1);
    EXPECT_EQ(LevelGoals::ColorIndexWithCount(level), (std::vector<TotalObjective>{{2, 3}, {4, 9}}));

    BoardState board = BoardFromLevel(level);
    ASSERT_EQ(board.boxes.size(), 3u);
    // The first box has four cells but a size of 3; its two empty cells add to the limit and leave
    // no entry among the block colours.
    EXPECT_EQ(board.boxes[0].blockLimit, 4);
    EXPECT_EQ(board.boxes[0].blockColorsIndex, (std::vector<int>{2, 2}));
    EXPECT_EQ(board.boxes[0].numberOfTopColorLayers, 2);
    EXPECT_FALSE(board.boxes[1].isLocked);
    // Two, not the three of the level's sum: the mark on the empty cell makes no block in the box,
    // although invisibleScore below still starts from the sum of 3.
    EXPECT_EQ(board.boxes[1].HiddenCount(), 2);
    EXPECT_TRUE(board.boxes[2].isLocked);
    EXPECT_EQ(board.boxes[2].blockLimit, 1);  // capacity is the number of cells, not the size
    EXPECT_EQ(board.boxes[2].index, 2);
    EXPECT_EQ(board.counters.movesScore, 20);
    EXPECT_EQ(board.counters.blockScore, 12);
    EXPECT_EQ(board.counters.invisibleScore, 3);
    EXPECT_EQ(board.counters.lockScore, 1);
}

// Records are bounds-checked when read from a file, but the sums must stay defined for any
// record: they saturate at the ends of the 32-bit range.
TEST(LevelGoalsTest, GoalSumsSaturateInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The last case stays in range throughout: the maximum plus the minimum is -1, and adding 5
    // gives 4. In the second, colour 1 saturates without affecting colour 2, and the total
    // saturates separately.
    struct Case {
        std::vector<TotalObjective> objectives;
        int total;
        std::vector<TotalObjective> perColour;
    } cases[] = {
        {{{1, kMax}, {1, 1}}, kMax, {{1, kMax}}},
        {{{1, kMax}, {2, kMax}, {1, kMax}}, kMax, {{1, kMax}, {2, kMax}}},
        {{{0, kMin}, {0, -1}}, kMin, {{0, kMin}}},
        {{{3, kMax}, {3, kMin}, {3, 5}}, 4, {{3, 4}}},
    };
    for (const Case& c : cases) {
        AllItems level;
        level.levelMeta.levelConditions.totalObjectives = c.objectives;
        EXPECT_EQ(LevelGoals::GetTotalBlocksCount(level), c.total);
        EXPECT_EQ(LevelGoals::ColorIndexWithCount(level), c.perColour);
        EXPECT_EQ(LevelGoals::Counters(level).blockGoalScore, c.total);
    }
}

TEST(LevelGoalsTest, AMoveSnapshotsBothBoxes) {
    BoxState first, second;
    first.index = 1;
    first.blockColorsIndex = {0};
    first.numberOfTopColorLayers = 1;
    second.index = 4;
    second.blockColorsIndex = {2, 3, 3};
    second.numberOfTopColorLayers = 2;
    // The last two arguments are the number of blocks moved and their colour; the boxes supply the
    // index, top run and colours of each snapshot.
    Move move = MakeMove(first, second, 2, 3);
    EXPECT_EQ(move._firstBlock.Index, 1);
    EXPECT_EQ(move._secondBlock.NumberOfTopLayers, 2);
    EXPECT_EQ(move._secondBlock.BlockColorsIndex, (std::vector<int>{2, 3, 3}));
    EXPECT_EQ(move._transferBlocks, 2);
    EXPECT_EQ(move._colorIndex, 3);
}

}  // namespace
}  // namespace KelvadoPuzzle
