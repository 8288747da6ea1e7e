// The win against the goal ticks that run after a clear: a lock opens on the top bar about a
// second after the clear that met its objective, and the last clearing move may come at any
// moment of that tick. Whatever the timing, the level is won once and its win page stays up.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/integration/board/BoardHarness.h"

namespace board_test {
namespace {

// Box 2 is locked until three 0s are cleared; moving box 1's 0 onto box 0 clears them, and
// box 2's three 1s moved into the empty box 3 then win the level.
std::string LockLevel() {
    return LevelsJson(LevelJson(1, 0, {{0, 3}, {1, 3}},
                                {{{"0", "0", "-1"}}, {{"0", "-1", "-1"}}, {{"1", "1", "1"}, {{0, 3}}},
                                 {{"-1", "-1", "-1"}}}));
}

struct WinOutcome {
    int pagesShown = 0;
    int opened = 0;
    bool pageUp = false;
    GameMode mode = GameMode::Playing;
    int levelIndex = 0;
};

// Opens the lock, taps the last move `delay` seconds after the opening move's target tap, and
// lets every tick and page settle.
WinOutcome PlayWithLastMoveAfter(double delay) {
    BoardHarness h{HarnessOptions(LockLevel())};
    WinOutcome out;
    engine::ScopedConnection c = EventManager::OpenLevelComplete.Subscribe([&out] { ++out.opened; });
    EXPECT_TRUE(h.EnterLevel());
    h.TapBox(1);
    h.TapBox(0);  // the tap's press frame and its release frame
    const int frames = static_cast<int>(std::lround(delay / kDt)) - 2;
    h.Step(frames);
    h.TapBox(2);
    h.TapBox(3);
    EXPECT_TRUE(h.StepUntil([] { return GameManager::BlockScore() == 0; }, 120)) << "the last move was refused";
    h.Step(static_cast<int>(4.0 / kDt));
    out.pagesShown = h.pages->Count("LevelCompletePanel");
    out.pageUp = h.pages->IsDisplayed("LevelCompletePanel");
    out.mode = GameManager::GetGameMode();
    out.levelIndex = GameManager::LevelIndex();
    return out;
}

TEST(WinTiming, LastClearAtAnyMomentOfTheLockTickShowsTheWinPageOnce) {
    for (int step = 0; step <= 20; ++step) {
        const double delay = 0.5 + 0.05 * step;
        SCOPED_TRACE("last move " + std::to_string(delay) + " s after the lock-opening move");
        WinOutcome out = PlayWithLastMoveAfter(delay);
        EXPECT_EQ(out.pagesShown, 1);
        EXPECT_EQ(out.opened, 1);
        EXPECT_TRUE(out.pageUp) << "the win page was closed again";
        EXPECT_EQ(out.mode, GameMode::Pause) << "the board must stay paused under the win page";
        EXPECT_EQ(out.levelIndex, 2);
    }
}

}  // namespace
}  // namespace board_test
