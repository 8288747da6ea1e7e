// Two runs of the game with the same frame time, seed, wall clock and script, each in a fresh
// data directory, write byte-identical state dumps; and the dates the game keeps follow the
// given wall clock, not the machine's.

#include <cstdint>
#include <cstdlib>

#include "tests/e2e/game/GameProcess.h"

namespace {

using nlohmann::json;

constexpr std::int64_t kStart = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr std::int64_t kOneLifeSeconds = 1200;  // Data/LivesData.json

// Start-up, the home screen, the first level and a few moves; dumps on the way.
std::string Script(const std::string& folder) {
    return R"({"actions": [
        {"at": 3.0, "dump": ")" + folder + R"(/home.json"},
        {"at": 3.1, "tapObject": "Canvas/UIController/HomePanel/LevelButton"},
        {"at": 3.6, "tapObject": "Canvas/UIController/LevelPlayPopup/Card/ConfirmButton"},
        {"at": 5.0, "tapBox": 0}, {"at": 5.3, "tapBox": 1},
        {"at": 6.5, "tapBox": 2}, {"at": 6.8, "tapBox": 1},
        {"at": 8.0, "quit": true}]})";
}

// Unix seconds of a saved local date: the binary form of a local date keeps the UTC ticks below
// its two kind bits.
double UnixSecondsOfLocalBinary(std::int64_t binary) {
    constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    std::int64_t ticks = binary & ((std::int64_t{1} << 62) - 1);
    return static_cast<double>(ticks - kUnixEpochTicks) / 1e7;
}

struct ReproducibleRun : game_process::GameProcess {
    void SetUp() override {
        GameProcess::SetUp();
        // The simulated clock's local time is UTC unless TZ names a zone; the runs leave it unset.
        ::unsetenv("TZ");
    }
    int RunIn(const std::string& folder) {
        return Run(Script(dir + "/" + folder), "--seed 42 --wall-clock " + std::to_string(kStart), folder);
    }
};

TEST_F(ReproducibleRun, TwoIdenticalRunsWriteTheSameDumps) {
    ASSERT_EQ(RunIn("first"), 0) << Stderr();
    ASSERT_EQ(RunIn("second"), 0) << Stderr();
    for (const char* name : {"home.json", "end.json"}) {
        std::string first = Text(std::string("first/") + name), second = Text(std::string("second/") + name);
        ASSERT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, second) << name;
    }
    json end = Read("first/end.json");
    EXPECT_EQ(end["gameMode"], "Playing");
    EXPECT_EQ(end["log"]["errors"], 0) << end["log"].dump(2);
}

TEST_F(ReproducibleRun, TheWallClockStartsAtTheGivenInstantAndMovesByTheFrameTime) {
    ASSERT_EQ(RunIn("run"), 0) << Stderr();
    for (const char* name : {"run/home.json", "run/end.json"}) {
        json dump = Read(name);
        ASSERT_FALSE(dump.is_discarded()) << name;
        EXPECT_EQ(dump["wallClockMs"], kStart * 1000 + dump["frame"].get<std::int64_t>() * 20) << name;
    }
    // Play took a life between the tap and the end; the next one is due a restoration later.
    json lives = json::parse(Read("run/end.json")["prefs"]["LivesData"].get<std::string>());
    EXPECT_EQ(lives["LivesCount"], 4);
    double due = UnixSecondsOfLocalBinary(lives["NewLifeDateBinary"].get<std::int64_t>());
    EXPECT_GE(due, kStart + 3.6 + kOneLifeSeconds);
    EXPECT_LE(due, kStart + 8.0 + kOneLifeSeconds);
}

}  // namespace
