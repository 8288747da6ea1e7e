// The game's random source: per app, seeded from the setup, and with a fixed seed for an app
// without the platform services, so no run draws from a shared unseeded source. The log file
// of the data directory, the start-up clean-up of interrupted writes, and the background file
// writer flushed when the app pauses or quits.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/PlatformServices.h"
#include "engine/util/Random.h"
#include "tests/unit/engine/platform/TempDir.h"

namespace engine {
namespace {

// Each draw advances the current source, so two calls in a row give consecutive stretches of one
// sequence, not the same numbers twice.
std::vector<std::uint64_t> Draws(int n) {
    std::vector<std::uint64_t> draws;
    for (int i = 0; i < n; ++i) draws.push_back(GameRandom().NextUInt64());
    return draws;
}

// Runs a whole app lifetime per call. The draws are taken before the locals are destroyed, and dir
// is declared before app so that the folder outlives the services using it.
std::vector<std::uint64_t> DrawsOfAppWithSeed(std::uint64_t seed) {
    testing::TempDir dir;
    App app;
    PlatformSetup setup;
    setup.dataDir = dir.Path();
    setup.inMemoryPrefs = true;
    setup.logToFile = false;
    setup.seed = seed;
    InstallPlatformServices(app, setup);
    return Draws(4);
}

TEST(GameRandom, TheSeedOfTheSetupFixesTheSequence) {
    // Each call destroys its app before returning, so the two apps compared never exist together,
    // whichever argument is evaluated first.
    EXPECT_EQ(DrawsOfAppWithSeed(42), DrawsOfAppWithSeed(42));
    EXPECT_NE(DrawsOfAppWithSeed(42), DrawsOfAppWithSeed(43));
}

TEST(GameRandom, AnAppWithoutPlatformServicesStartsFromTheSameFixedSeed) {
    std::vector<std::uint64_t> first, second;
    {
        App app;
        first = Draws(4);
        // The source is the app's own: it goes on rather than starting over.
        EXPECT_NE(Draws(4), first);
    }
    {
        App app;
        second = Draws(4);
    }
    EXPECT_EQ(first, second);
}

class PlatformStartUp : public ::testing::Test {
protected:
    testing::TempDir dir;

    // Preferences stay in memory, while file logging is left at its default, which the log tests
    // below depend on.
    PlatformSetup Setup() const {
        PlatformSetup setup;
        setup.dataDir = dir.Path();
        setup.inMemoryPrefs = true;
        return setup;
    }
    // A missing file reads as an empty string, just like an empty one, so callers compare with
    // non-empty text or check existence separately.
    std::string Text(const std::string& name) const {
        std::ifstream in(dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Matches by prefix, so a surplus rotated file would show up in the set and fail the
    // comparison.
    std::set<std::string> LogFiles() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().filename().string().starts_with("kelvado-puzzle.log")) names.insert(entry.path().filename());
        return names;
    }
};

TEST_F(PlatformStartUp, TheLogFileGetsEveryLineWhileTheAppLives) {
    {
        App app;
        InstallPlatformServices(app, Setup());
        Log::Info("first line {0}", 1);
        Log::Warning("second line");
        Log::Error("third line");
    }
    // Logged after the app's block has ended, so it must no longer reach the file.
    Log::Info("after the app");
    const std::string text = Text("kelvado-puzzle.log");
    // Searching for the three lines as one string allows other lines around them but none in
    // between, which also checks their order.
    EXPECT_NE(text.find("[Info] first line 1\n[Warning] second line\n[Error] third line\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("after the app"), std::string::npos);
}

TEST_F(PlatformStartUp, TheLogFileIsRotatedAtItsLimitKeepingTwoFiles) {
    App app;
    PlatformSetup setup = Setup();
    setup.logFileMaxBytes = 200;
    InstallPlatformServices(app, setup);
    // Starting at 100 keeps each number at three digits and so each line at 16 bytes. Twelve lines
    // make 192 bytes and a thirteenth would make 208, over the limit of 200; 60 lines make 960
    // bytes and force several rotations.
    for (int i = 0; i < 60; ++i) Log::Info("line {0}", 100 + i);  // 16 bytes each in the file
    EXPECT_EQ(LogFiles(), (std::set<std::string>{"kelvado-puzzle.log", "kelvado-puzzle.log.1"}));
    const std::string current = Text("kelvado-puzzle.log"), previous = Text("kelvado-puzzle.log.1");
    EXPECT_LE(current.size(), 200u);
    EXPECT_LE(previous.size(), 200u);
    EXPECT_TRUE(current.ends_with("[Info] line 159\n")) << current;
    // The two files hold the last lines without a gap: the older file ends where the newer starts.
    const std::size_t firstInCurrent = std::stoul(current.substr(current.find("line ") + 5, 3));
    EXPECT_TRUE(previous.ends_with("[Info] line " + std::to_string(firstInCurrent - 1) + "\n")) << previous;
}

TEST_F(PlatformStartUp, TheLogFileStoresLinesAsTheRedactorRewritesThem) {
    struct Redactor : ILogRedactor {
        std::string Redact(std::string_view message) const override {
            std::string out(message);
            // The 6 is the length of "secret". The npos check matters because replace throws when
            // its position is past the end of the string.
            if (auto at = out.find("secret"); at != std::string::npos) out.replace(at, 6, "<redacted>");
            return out;
        }
    };
    App app;
    PlatformSetup setup = Setup();
    setup.logRedactor = std::make_shared<Redactor>();
    InstallPlatformServices(app, setup);
    Log::Warning("token is secret here");
    // The file is read while the app is still running, so the line must be readable without
    // waiting for shutdown.
    EXPECT_NE(Text("kelvado-puzzle.log").find("[Warning] token is <redacted> here"), std::string::npos);
    EXPECT_EQ(Text("kelvado-puzzle.log").find("secret"), std::string::npos);
}

TEST_F(PlatformStartUp, RemovesTheTemporaryFilesOfInterruptedWrites) {
    namespace fs = std::filesystem;
    // Both files get the same content and an age of one hour, so only the ".tmp-" part of the name
    // can explain why one goes and the other stays.
    for (const char* name : {"UndoMoves.json.tmp-Ab12Cd", "UndoMoves.json"}) {
        std::ofstream(dir / name) << "{}";
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    App app;
    InstallPlatformServices(app, Setup());
    EXPECT_FALSE(fs::exists(dir / "UndoMoves.json.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(dir / "UndoMoves.json"));
}

TEST_F(PlatformStartUp, PausingAndQuittingWaitForTheBackgroundWrites) {
    App app;
    InstallPlatformServices(app, Setup());
    BackgroundFileWriter* writer = app.GetService<BackgroundFileWriter>();
    ASSERT_NE(writer, nullptr);
    // Makes a producer that takes 30 ms, long enough that a pause or quit which did not wait would
    // leave the file without the new text. The text is captured by value because the producer runs
    // after this call has returned.
    auto slow = [](std::string text) {
        return [text] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return text;
        };
    };
    writer->Write("UndoMoves.json", slow("before the pause"));
    // The check follows at once, so SetPaused itself has to block until the write is on disk.
    app.SetPaused(true);
    EXPECT_EQ(Text("UndoMoves.json"), "before the pause");
    // Resuming first lets the second write test Quit separately from the pause.
    app.SetPaused(false);
    writer->Write("UndoMoves.json", slow("before quitting"));
    app.Quit();
    EXPECT_EQ(Text("UndoMoves.json"), "before quitting");
}

}  // namespace
}  // namespace engine
