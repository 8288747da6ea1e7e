// The undo log on the headless board: moves recorded by real taps, then taken back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "src/puzzle/data/JsonHelper.h"
#include "src/puzzle/data/Paths.h"
#include "src/puzzle/data/UndoMovesFile.h"
#include "src/puzzle/undo/UndoManager.h"
#include "tests/integration/board/BoardHarness.h"

namespace board_test {
namespace {

using ::testing::ElementsAre;

// The undo log is installed in the beforeLoad hook, so it is already in place when the level is
// built and the tests can rely on that build emptying it.
HarnessOptions WithUndo(const std::string& level) {
    HarnessOptions options(LevelsJson(level));
    options.beforeLoad = [](BoardHarness& h) { UndoManager::Install(h.app); };
    return options;
}

// Each box's block objects carry the colours of its data, child i on cell i.
void ExpectObjectsMatchData(BoardHarness& h) {
    for (int b = 0; b < h.BoxCount(); ++b) {
        std::vector<int> colors = h.Colors(b);
        // A fatal check, because the loop below indexes blocks by the data's size. ASSERT in a
        // void helper leaves only the helper, so the calling test still runs on.
        ASSERT_EQ(h.Box(b).totalStackChild(), static_cast<int>(colors.size())) << "box " << b;
        for (int p = 0; p < static_cast<int>(colors.size()); ++p) {
            EXPECT_EQ(h.Box(b).BlockAt(p)->Index(), colors[static_cast<std::size_t>(p)]) << "box " << b;
            // Positions are compared with a tolerance, so call this after the board is idle: a
            // block still in flight is not yet on its cell.
            EXPECT_NEAR(h.Box(b).BlockAt(p)->transform().localPosition().y,
                        CalculateStackPosition(p, h.Box(b).Data().BlockLimit()).y, 1e-3)
                << "box " << b << " cell " << p;
        }
    }
}

class UndoOnBoard : public ::testing::Test {
protected:
    // The log is static and outlives the harness, which is a local of the test body and already
    // destroyed here. Without the clear, one test's moves would be there at the start of the next.
    void TearDown() override { UndoManager::_moves.clear(); }
};

TEST_F(UndoOnBoard, PlainMoveGoesBackAndRefundsTheMove) {
    std::string level = LevelJson(1, 10, {{0, 3}, {1, 3}},
                                  {{{"1", "0", "0", "-1"}}, {{"-1", "-1", "-1", "-1"}}, {{"0", "1", "-1", "-1"}}});
    BoardHarness h(WithUndo(level));
    ASSERT_TRUE(h.EnterLevel());
    EXPECT_EQ(UndoManager::MoveCount(), 0);  // building the level empties the log
    int changes = 0;
    // Subscribed after the level is entered, so only the moves and undos below are counted. The
    // connection is declared after the counter it captures by reference, so it is released first.
    engine::ScopedConnection c = UndoManager::OnMoveChange.Subscribe([&] { ++changes; });
    ASSERT_TRUE(h.Move(0, 1));
    EXPECT_THAT(h.Colors(1), ElementsAre(0, 0));
    ASSERT_EQ(UndoManager::MoveCount(), 1);
    EXPECT_EQ(changes, 1);
    // Box 0 holds 1, 0, 0 from the bottom up, so its whole top run of two 0s travels as one log
    // entry.
    EXPECT_EQ(UndoManager::_moves[0]._transferBlocks, 2);
    EXPECT_EQ(UndoManager::_moves[0]._colorIndex, 0);
    // Both scores are read after the move. The undo must give one move back but leave the block
    // score alone, since no run was cleared.
    int moves = GameManager::MovesScore();
    int blocks = GameManager::BlockScore();

    // The return value is the number of entries left in the log. It is available at once, while
    // the blocks need WaitIdle to settle.
    EXPECT_EQ(UndoManager::UndoLastMove(), 0);
    EXPECT_EQ(changes, 2);  // the last entry went
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_THAT(h.Colors(0), ElementsAre(1, 0, 0));
    EXPECT_TRUE(h.Colors(1).empty());
    EXPECT_EQ(GameManager::MovesScore(), moves + 1);
    EXPECT_EQ(GameManager::BlockScore(), blocks);
    ExpectObjectsMatchData(h);

    EXPECT_EQ(UndoManager::UndoLastMove(), 0);  // nothing left: nothing changes
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(GameManager::MovesScore(), moves + 1);
}

// "UndoMoves.json" once the writer is flushed: the log as of the last move.
std::string UndoFile() {
    // Flushing first keeps the read from seeing an older state of the file. If the file cannot be
    // opened the result is an empty string, which fails the comparison with the log's JSON.
    UndoMovesFile::Current()->Flush();
    std::ifstream in(Paths::UndoMoves());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
// The comparison is by exact text, so the file and this call must serialize the log in the same
// format.
std::string LogText() { return JsonHelper::ToJson(UndoManager::_moves, true); }

TEST_F(UndoOnBoard, TheFileMirrorsTheLogAfterEachMoveButNotAfterAnUndo) {
    std::string level = LevelJson(1, 10, {{0, 3}, {1, 3}},
                                  {{{"1", "0", "0", "-1"}}, {{"-1", "-1", "-1", "-1"}}, {{"0", "1", "-1", "-1"}}});
    BoardHarness h(WithUndo(level));
    ASSERT_TRUE(h.EnterLevel());
    ASSERT_TRUE(h.Move(0, 1));
    EXPECT_EQ(UndoFile(), LogText());
    ASSERT_TRUE(h.Move(2, 0));
    // Kept as a copy because the undos below shorten the live log, while the file is expected to
    // go on listing both moves.
    const std::string two = LogText();
    EXPECT_EQ(UndoFile(), two);

    UndoManager::UndoLastMove();
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_EQ(UndoFile(), two);
    UndoManager::UndoLastMove();
    ASSERT_TRUE(h.WaitIdle());
    ASSERT_TRUE(h.Move(0, 1));  // the log is one move again, as the file now says
    EXPECT_EQ(UndoManager::MoveCount(), 1);
    EXPECT_EQ(UndoFile(), LogText());

    // The log holds one move here. After the reset the next move must count 1, not 2, and the file
    // must drop the old entry too.
    UndoManager::ResetUndoActions();
    ASSERT_TRUE(h.Move(2, 0));
    EXPECT_EQ(UndoManager::MoveCount(), 1);
    EXPECT_EQ(UndoFile(), LogText());
}

TEST_F(UndoOnBoard, OnlyRemovingTheLastEntryRaisesTheChange) {
    std::string level = LevelJson(1, 10, {{0, 3}, {1, 3}},
                                  {{{"1", "0", "0", "-1"}}, {{"-1", "-1", "-1", "-1"}}, {{"0", "1", "-1", "-1"}}});
    BoardHarness h(WithUndo(level));
    ASSERT_TRUE(h.EnterLevel());
    ASSERT_TRUE(h.Move(0, 1));
    ASSERT_TRUE(h.Move(2, 0));
    // Counting starts after both moves are recorded, so only the undos can raise the change: none
    // while one entry remains, then one when the log becomes empty.
    int changes = 0;
    engine::ScopedConnection c = UndoManager::OnMoveChange.Subscribe([&] { ++changes; });
    EXPECT_EQ(UndoManager::UndoLastMove(), 1);
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_EQ(UndoManager::UndoLastMove(), 0);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_THAT(h.Colors(0), ElementsAre(1, 0, 0));
    EXPECT_TRUE(h.Colors(1).empty());
    EXPECT_THAT(h.Colors(2), ElementsAre(0, 1));
    ExpectObjectsMatchData(h);
}

// Stacks are listed bottom first, with "-1" for an empty cell; the expected stacks leave empty
// cells out. They are spelled out per case because they need not equal the start: RunOfFour's
// receiver begins as 1, 0, 0 and is expected to end as 1, 0.
struct ClearedRunCase {
    const char* name;
    std::vector<std::string> source, receiver;
    std::vector<int> sourceAfterUndo, receiverAfterUndo;
    int restoredBlocks;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ClearedRunCase& c, std::ostream* os) { *os << c.name; }

class UndoOfClearedRun : public UndoOnBoard, public ::testing::WithParamInterface<ClearedRunCase> {};

// In RunOfThree, one 0 lands on 1, 0, 0 and completes a run of three, which clears and leaves 1.
// The undo recreates three 0s on the receiver and sends the top one home, giving 1, 0 and 1, 0, 0.
TEST_P(UndoOfClearedRun, RestoresTheRunAndSendsTheMovedBlocksBack) {
    const ClearedRunCase& p = GetParam();
    std::string level = LevelJson(1, 10, {{0, 12}, {1, 3}},
                                  {{p.source}, {p.receiver}, {{"1", "1", "1h", "-1", "-1", "-1"}}});
    BoardHarness h(WithUndo(level));
    ASSERT_TRUE(h.EnterLevel());
    ASSERT_TRUE(h.Move(0, 1));
    ASSERT_EQ(UndoManager::MoveCount(), 1);
    // Both tallies are sampled after the run has cleared, so the undo has to raise each by exactly
    // the number of recreated blocks.
    int blocks = GameManager::BlockScore();
    int colorCount = (*LevelManager::ColorIndexWithCount)[0];

    UndoManager::UndoLastMove();
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_EQ(h.Colors(0), p.sourceAfterUndo);
    EXPECT_EQ(h.Colors(1), p.receiverAfterUndo);
    EXPECT_EQ(GameManager::BlockScore(), blocks + p.restoredBlocks);
    EXPECT_EQ((*LevelManager::ColorIndexWithCount)[0], colorCount + p.restoredBlocks);
    ExpectObjectsMatchData(h);
}

// The case names become part of the test names, so each must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, UndoOfClearedRun,
    ::testing::Values(
        // One moved onto two: the run of three is put back, the one flies home.
        ClearedRunCase{"RunOfThree", {"1", "0", "-1", "-1", "-1", "-1"}, {"1", "0", "0", "-1", "-1", "-1"},
                       {1, 0}, {1, 0, 0}, 3},
        // Two onto two: three are recreated, two fly back, one stays.
        ClearedRunCase{"RunOfFour", {"1", "0", "0", "-1", "-1", "-1"}, {"1", "0", "0", "-1", "-1", "-1"},
                       {1, 0, 0}, {1, 0}, 3},
        // Four moved into an empty box: all four come back, none of another colour moves.
        ClearedRunCase{"FourMovedBlocks", {"1", "0", "0", "0", "0", "-1"}, {"-1", "-1", "-1", "-1", "-1", "-1"},
                       {1, 0, 0, 0, 0}, {}, 4}),
    [](const ::testing::TestParamInfo<ClearedRunCase>& info) { return info.param.name; });

TEST_F(UndoOnBoard, SeededLogNamingMissingBoxesChangesNothing) {
    std::string level = LevelJson(1, 10, {{0, 3}, {1, 3}},
                                  {{{"1", "0", "0", "-1"}}, {{"-1", "-1", "-1", "-1"}}, {{"0", "1", "-1", "-1"}}});
    BoardHarness h(WithUndo(level));
    ASSERT_TRUE(h.EnterLevel());
    // The board has boxes 0 to 2, so 7 and 9 match none of them.
    Move stale{{1, {0}, 7}, {1, {0}, 9}, 1, 0};
    UndoManager::UpdateMoves({stale});
    EXPECT_EQ(UndoManager::UndoLastMove(), 0);
    // Stepping frames gives any wrongly started flight time to show up before the board is
    // checked.
    h.Step(30);
    EXPECT_THAT(h.Colors(0), ElementsAre(1, 0, 0));
    ExpectObjectsMatchData(h);
}

}  // namespace
}  // namespace board_test
