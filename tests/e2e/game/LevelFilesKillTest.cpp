// The level files are written off the main thread when the level button is first tapped; a
// process killed at any point of those writes leaves each file missing or whole, never torn.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/game/GameProcess.h"

namespace {

using nlohmann::json;
using GameRun = game_process::GameProcess;

const char* const kLevelFiles[] = {"CurrentLevel.json", "RestartLevel.json"};

// A level file, or its temporary copy, has appeared: the writes have begun.
bool WritingBegun(const std::filesystem::path& data) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(data, ignored)) {
        std::string name = entry.path().filename().string();
        for (const char* file : kLevelFiles) {
            if (name.rfind(file, 0) == 0) return true;
        }
    }
    return false;
}

TEST_F(GameRun, AKillWhileTheLevelFilesAreWrittenLeavesThemWholeOrMissing) {
    namespace fs = std::filesystem;
    const std::string script = R"({"actions": [{"at": 3.0, "tapObject": "Canvas/UIController/HomePanel/LevelButton"}]})";
    int whole = 0;
    for (int delayMs : {0, 1, 2, 5, 300}) {
        const std::string folder = "kill-" + std::to_string(delayMs);
        const fs::path data = fs::path(dir) / folder / "data";
        // The frame cap ends a run the kill missed.
        pid_t game = Start(script, "--frames 200000", folder);
        ASSERT_GT(game, 0);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!WritingBegun(data) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(game, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the run ended before the kill, after " << delayMs << " ms\n" << Stderr();

        for (const char* file : kLevelFiles) {
            const std::string name = folder + "/data/" + file;
            if (!fs::exists(fs::path(dir) / name)) continue;
            json level = Read(name);
            ASSERT_TRUE(level.is_object() && level.value("levelIndex", 0) == 1 && level.contains("slots"))
                << "killed " << delayMs << " ms into the writes:\n" << Text(name);
            ++whole;
        }
    }
    // The last kill comes long after the writes: both files are there.
    EXPECT_GE(whole, 2);
}

}  // namespace
