// The level list that ships with the game: well-formed, fitting the tutorials that run on the
// first levels, and every level winnable within its move budget under the real rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <queue>
#include <tuple>
#include <set>
#include <string>
#include <unordered_set>

#include "engine/platform/Resources.h"
#include "src/puzzle/data/JsonHelper.h"
#include "src/puzzle/data/LevelBounds.h"
#include "src/puzzle/data/LevelGoals.h"
#include "src/puzzle/data/Paths.h"

namespace KelvadoPuzzle {
namespace {

// Content schedule the tutorial data is authored against.
constexpr int kUndoUnlockLevel = 3;
constexpr int kInvisibleBlockLevel = 5;
constexpr int kShuffleUnlockLevel = 7;
constexpr int kLockedBlockLevel = 10;

engine::Resources ShippedResources() { return engine::Resources(std::string(KELVADO_SOURCE_DIR) + "/assets/Resources"); }

// The colours of palette 0 in the shipped palette asset: the colour indices levels may use.
int ReadPaletteColours() {
    std::optional<std::string> text = ShippedResources().LoadText("Data/ColorPalettes");
    if (!text) ADD_FAILURE() << "the palette asset is missing";
    if (std::optional<int> colours = KelvadoPuzzle::PaletteColours(text.value_or(""))) return *colours;
    ADD_FAILURE() << "the palette asset has no palette 0";
    return 0;
}

int PaletteColours() {
    static const int colours = ReadPaletteColours();
    return colours;
}

std::vector<AllItems> ShippedLevels() {
    std::optional<std::string> text = ShippedResources().LoadText(Paths::GetAllLevels);
    if (!text) ADD_FAILURE() << "the level list is missing";
    auto parsed = JsonHelper::FromJson<AllItems>(text.value_or(""));
    EXPECT_TRUE(parsed && *parsed) << parsed.error();
    return parsed && *parsed ? **parsed : std::vector<AllItems>{};
}

const std::vector<AllItems>& Levels() {
    static const std::vector<AllItems> levels = ShippedLevels();
    return levels;
}

const AllItems& LevelNumber(int number) { return Levels().at(static_cast<std::size_t>(number - 1)); }

bool HasHiddenBlocks(const AllItems& level) { return LevelGoals::GetTotalInvisibleBlocksCount(level) > 0; }
bool HasLockedBox(const AllItems& level) { return LevelGoals::GetTotalLockBoxCount(level) > 0; }

// Boxes with the same capacity, lock and contents play alike wherever they stand, so the search
// treats boards that differ only in box order as one: each box is hashed on its own and the
// sorted box hashes make the key. A collision could only hide a board from the search, never
// invent a win: every win found is a real sequence of allowed moves.
std::uint64_t Mix(std::uint64_t hash, std::int64_t value) {
    hash ^= static_cast<std::uint64_t>(value) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 0xff51afd7ed558ccdull;
}

std::uint64_t CanonicalKey(const BoardState& board) {
    std::vector<std::uint64_t> boxes;
    boxes.reserve(board.boxes.size());
    for (const BoxState& box : board.boxes) {
        std::uint64_t h = Mix(Mix(1, box.blockLimit), box.isLocked ? 1 : 2);
        for (const auto& o : box.lockedObjectives) h = Mix(Mix(h, o.objective), o.count);
        h = Mix(h, -7);
        for (int color : box.blockColorsIndex) h = Mix(h, color);
        boxes.push_back(Mix(h, box.NumberOfTotalBlocks()));
    }
    std::sort(boxes.begin(), boxes.end());
    std::uint64_t key = 0;
    for (std::uint64_t box : boxes) key = Mix(key, static_cast<std::int64_t>(box));
    return key;
}

// A win within the move budget, looked for best first: boards with the fewest blocks left are
// tried first, then the shallower ones. Returns the moves of the win found, or -1 when no board
// reachable within the budget is won. Every win found is a real sequence of allowed moves; the
// rules themselves refuse moves once a limited level has none left.
int MovesToAWin(const BoardState& start) {
    struct Node {
        int blocksLeft, depth;
        std::size_t board;
        bool operator<(const Node& other) const {
            return std::tie(blocksLeft, depth) > std::tie(other.blocksLeft, other.depth);
        }
    };
    std::deque<BoardState> boards{start};
    std::priority_queue<Node> open;
    open.push({start.counters.blockScore, 0, 0});
    std::unordered_set<std::uint64_t> seen{CanonicalKey(start)};
    while (!open.empty()) {
        Node node = open.top();
        open.pop();
        for (auto [source, target] : boards[node.board].LegalMoves()) {
            BoardState next = boards[node.board];
            if (next.ApplyMove(source, target).won) return node.depth + 1;
            if (!seen.insert(CanonicalKey(next)).second) continue;
            open.push({next.counters.blockScore, node.depth + 1, boards.size()});
            boards.push_back(std::move(next));
        }
    }
    return -1;
}

TEST(ShippedLevelsTest, TheSearchFindsOnlyWinsWithinTheBudget) {
    // Two moves win: 0 -> 2 then 1 -> 2 (three 1s meet in box 2).
    AllItems level;
    for (std::vector<int> cells : {std::vector<int>{1}, {1}, {1, -1, -1}}) {
        Slot slot;
        for (int color : cells) slot.gameItems.push_back(GameItem{{color}});
        level.slots.slots.push_back(slot);
    }
    level.levelMeta.levelConditions.totalObjectives = {{1, 3}};
    level.levelMeta.levelConditions.totalMoves = 2;
    EXPECT_EQ(MovesToAWin(BoardFromLevel(level)), 2);
    level.levelMeta.levelConditions.totalMoves = 1;
    EXPECT_EQ(MovesToAWin(BoardFromLevel(level)), -1);
}

TEST(ShippedLevelsTest, LevelsAreNumberedOneToNWithoutGaps) {
    ASSERT_GE(Levels().size(), 12u);
    for (std::size_t i = 0; i < Levels().size(); ++i) EXPECT_EQ(Levels()[i].levelIndex, static_cast<int>(i + 1));
}

// The game reads its level files with these bounds: a shipped level outside them could never
// be played.
TEST(ShippedLevelsTest, EveryLevelKeepsTheBoundsOfTheLevelFiles) {
    ASSERT_FALSE(Levels().empty());
    for (const AllItems& level : Levels()) {
        engine::Status bounds = CheckLevelBounds(level, PaletteColours());
        EXPECT_TRUE(bounds) << "level " << level.levelIndex << ": " << bounds.error();
    }
}

TEST(ShippedLevelsTest, CellsAndObjectivesAgree) {
    for (const AllItems& level : Levels()) {
        SCOPED_TRACE("level " + std::to_string(level.levelIndex));
        std::map<int, int> cells;
        for (const Slot& slot : level.slots.slots) {
            bool emptyBelow = false;
            EXPECT_EQ(slot.size, static_cast<int>(slot.gameItems.size()));
            for (const GameItem& cell : slot.gameItems) {
                for (std::size_t i = 0; i < cell.items.size(); ++i) {
                    if (cell.items[i] == kHiddenBlockMark) {
                        EXPECT_TRUE(i == 1 && cell.HasBlock()) << "stray hidden mark";
                    }
                }
                if (!cell.HasBlock()) {
                    emptyBelow = true;
                    continue;
                }
                EXPECT_FALSE(emptyBelow) << "an empty cell below a block";
                EXPECT_GE(cell.ColorIndex(), 0);
                EXPECT_LT(cell.ColorIndex(), PaletteColours());
                cells[cell.ColorIndex()] += 1;
            }
            for (const TotalObjective& objective : slot.slotObjectives) {
                EXPECT_GT(objective.count, 0);
                EXPECT_GE(objective.objective, 0);
                EXPECT_LT(objective.objective, PaletteColours());
            }
            if (!slot.slotObjectives.empty()) {
                EXPECT_TRUE(!slot.gameItems.empty() && slot.gameItems[0].HasBlock()) << "an empty locked box";
            }
            EXPECT_LE(std::abs(slot.position.x), 5.0f);
        }
        std::map<int, int> listed;
        for (const auto& entry : LevelGoals::ColorIndexWithCount(level)) listed[entry.objective] = entry.count;
        EXPECT_EQ(cells, listed);
        for (const auto& [color, count] : cells) EXPECT_EQ(count % 3, 0) << "colour " << color;
        EXPECT_TRUE(level.undoMoves.empty() || level.levelIndex == kUndoUnlockLevel);
    }
}

TEST(ShippedLevelsTest, EveryLevelCanBeWonWithinItsMoveBudget) {
    for (const AllItems& level : Levels()) {
        BoardState board = BoardFromLevel(level);
        EXPECT_FALSE(board.LegalMoves().empty()) << "level " << level.levelIndex << " has no first move";
        int moves = MovesToAWin(board);
        int budget = level.levelMeta.levelConditions.totalMoves;
        EXPECT_GT(moves, 0) << "level " << level.levelIndex << " cannot be won";
        if (budget > 0) {
            EXPECT_LE(moves, budget) << "level " << level.levelIndex;
        }
    }
}

TEST(ShippedLevelsTest, TheFirstLevelFitsItsTutorialScript) {
    const AllItems& level = LevelNumber(1);
    BoardState board = BoardFromLevel(level);
    ASSERT_GE(board.boxes.size(), 3u);
    EXPECT_FALSE(HasHiddenBlocks(level) || HasLockedBox(level));
    EXPECT_EQ(level.levelMeta.levelConditions.totalMoves, 0);

    MoveOutcome first = board.ApplyMove(0, 1);
    ASSERT_TRUE(first.Applied()) << ToString(first.check);
    EXPECT_FALSE(first.stuck);
    MoveOutcome second = board.ApplyMove(2, 1);
    ASSERT_TRUE(second.Applied()) << ToString(second.check);
    EXPECT_GT(second.ClearedBlocks(), 0) << "the second scripted move clears";
    EXPECT_FALSE(second.stuck);
    EXPECT_GT(MovesToAWin(board), 0);
}

TEST(ShippedLevelsTest, TheSecondLevelShowsBothHintIcons) {
    BoardState board = BoardFromLevel(LevelNumber(2));
    std::set<int> tops;
    bool empty = false;
    for (const BoxState& box : board.boxes) {
        if (box.IsEmpty()) {
            empty = true;
        } else {
            tops.insert(box.topColorIndex);
        }
    }
    EXPECT_TRUE(empty);
    EXPECT_GE(tops.size(), 3u);
}

TEST(ShippedLevelsTest, HiddenBlocksAndLockedBoxesFirstAppearAtTheirIntroductionLevels) {
    int firstHidden = 0, firstLocked = 0, both = 0;
    for (const AllItems& level : Levels()) {
        if (!firstHidden && HasHiddenBlocks(level)) firstHidden = level.levelIndex;
        if (!firstLocked && HasLockedBox(level)) firstLocked = level.levelIndex;
        if (HasHiddenBlocks(level) && HasLockedBox(level)) ++both;
    }
    EXPECT_EQ(firstHidden, kInvisibleBlockLevel);
    EXPECT_EQ(firstLocked, kLockedBlockLevel);
    EXPECT_GT(both, 0);
}

TEST(ShippedLevelsTest, TheUndoLevelCarriesAMoveThatCanBeTakenBack) {
    const AllItems& level = LevelNumber(kUndoUnlockLevel);
    ASSERT_EQ(level.undoMoves.size(), 1u);
    const Move& move = level.undoMoves[0];
    BoardState board = BoardFromLevel(level);
    const BoxState& source = board.boxes.at(move._firstBlock.Index);
    const BoxState& receiver = board.boxes.at(move._secondBlock.Index);
    EXPECT_EQ(source.blockColorsIndex, move._firstBlock.BlockColorsIndex);
    EXPECT_EQ(receiver.blockColorsIndex, move._secondBlock.BlockColorsIndex);
    EXPECT_EQ(receiver.numberOfTopColorLayers, move._secondBlock.NumberOfTopLayers);
    EXPECT_EQ(source.numberOfTopColorLayers, move._firstBlock.NumberOfTopLayers);
    EXPECT_LT(move._secondBlock.NumberOfTopLayers, 3) << "undoing would recreate a cleared run";
    EXPECT_EQ(receiver.topColorIndex, move._colorIndex);
    EXPECT_GE(receiver.numberOfTopColorLayers, move._transferBlocks);
    EXPECT_GE(source.FreeCells(), move._transferBlocks);
}

TEST(ShippedLevelsTest, TheShuffleLevelHasABoxWorthShuffling) {
    BoardState board = BoardFromLevel(LevelNumber(kShuffleUnlockLevel));
    bool any = std::any_of(board.boxes.begin(), board.boxes.end(), [](const BoxState& box) {
        int n = box.NumberOfTotalBlocks();
        bool twoAlike = n == 2 && box.blockColorsIndex[0] == box.blockColorsIndex[1];
        return !box.isLocked && n >= 2 && !twoAlike;
    });
    EXPECT_TRUE(any);
}

}  // namespace
}  // namespace KelvadoPuzzle
