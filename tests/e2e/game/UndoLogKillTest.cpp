// The undo log is written off the main thread during a burst of moves; a process killed at any
// point of the burst leaves "UndoMoves.json" whole: the last complete log that was written.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/game/GameProcess.h"

namespace {

using nlohmann::json;
using GameRun = game_process::GameProcess;

// The first shipped level: boxes [blue, red], [red], [blue, red], [blue] of capacity 3. The red
// of box 1 joins box 0, then the blue of box 3 goes back and forth to the emptied box 1, a move
// every 0.4 s of game time (the unpaced headless game plays about a hundred a second), and no
// run is ever completed. The kills land from the first move to some hundred moves in.
std::string BurstOfMoves(int moves) {
    std::string actions = R"({"at": 3.0, "tapObject": "Canvas/UIController/HomePanel/LevelButton"},
        {"at": 3.5, "tapObject": "Canvas/UIController/LevelPlayPopup/Card/ConfirmButton"},
        {"at": 5.0, "tapBox": 1}, {"at": 5.06, "tapBox": 0})";
    double at = 5.5;
    for (int i = 0; i < moves; ++i, at += 0.4) {
        const bool forward = i % 2 == 0;
        actions += ",{\"at\": " + std::to_string(at) + ", \"tapBox\": " + (forward ? "3" : "1") + "}";
        actions += ",{\"at\": " + std::to_string(at + 0.06) + ", \"tapBox\": " + (forward ? "1" : "3") + "}";
    }
    return "{\"actions\": [" + actions + "]}";
}

bool IsWholeUndoLog(const json& log) {
    if (!log.is_object() || !log.contains("Items") || !log["Items"].is_array()) return false;
    for (const json& move : log["Items"])
        for (const char* field : {"_firstBlock", "_secondBlock", "_transferBlocks", "_colorIndex"})
            if (!move.contains(field)) return false;
    return true;
}

TEST_F(GameRun, AKillDuringABurstOfMovesLeavesAWholeUndoLog) {
    namespace fs = std::filesystem;
    for (int delayMs : {0, 3, 10, 40, 150, 400}) {
        const std::string folder = "kill-" + std::to_string(delayMs);
        const fs::path undoFile = fs::path(dir) / folder / "data" / "UndoMoves.json";
        // Far more moves than the run lives for; the frame cap ends a run the kill missed.
        pid_t game = Start(BurstOfMoves(1000), "--frames 200000", folder);
        ASSERT_GT(game, 0);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(undoFile) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(game, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the run ended before the kill, after " << delayMs << " ms\n" << Stderr();

        json log = Read(folder + "/data/UndoMoves.json");
        ASSERT_TRUE(IsWholeUndoLog(log)) << "killed " << delayMs << " ms into the burst:\n"
                                          << Text(folder + "/data/UndoMoves.json");
        EXPECT_GE(log["Items"].size(), 1u);
    }
}

}  // namespace
