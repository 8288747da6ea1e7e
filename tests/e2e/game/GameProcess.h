#pragma once
// A run of the real game executable (KELVADO_GAME_EXE) headless with a fixed frame time and an
// automation script, in a temporary folder that holds the data directory, the script, the
// dumps it writes and the run's standard error.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Prefs.h"
#include "engine/platform/SqlitePrefsBackend.h"

namespace game_process {

struct GameProcess : ::testing::Test {
    std::string dir;
    // Runs play without the game server unless a test brings one.
    bool offline = true;

    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/kelvado-game-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // Exit status of the game run with the script's text; the final state goes to end.json.
    // With a sub-folder name the run keeps its data directory, script and end.json there.
    int Run(const std::string& scriptText, const std::string& extra = "", const std::string& folder = "") {
        int status = std::system(Command(scriptText, extra, folder).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The same run started without waiting, for a test that signals it; waitpid it after.
    pid_t Start(const std::string& scriptText, const std::string& extra = "", const std::string& folder = "") {
        const std::string command = "exec " + Command(scriptText, extra, folder);  // the shell becomes the game
        pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }
    // Writes the script into the run's folder and gives the shell command of the run.
    std::string Command(const std::string& scriptText, const std::string& extra, const std::string& folder) const {
        const std::string at = folder.empty() ? dir : dir + "/" + folder;
        std::filesystem::create_directories(at);
        std::ofstream(at + "/script.json") << scriptText;
        return std::string("'") + KELVADO_GAME_EXE + "' --headless --fixed-dt 0.02 --data-dir '" + at +
               "/data' --script '" + at + "/script.json' --dump-state '" + at + "/end.json' " + (offline ? "--offline " : "") + extra + " 2> '" + dir +
               "/stderr.txt'";
    }
    // Integer preferences written into the data directory of the run (of `folder`) before it.
    void SeedPrefs(const std::vector<std::pair<std::string, int>>& values, const std::string& folder = "") const {
        const std::string data = (folder.empty() ? dir : dir + "/" + folder) + "/data";
        std::filesystem::create_directories(data);
        engine::Prefs prefs = engine::Prefs::OpenFile(data + "/" + engine::SqlitePrefsBackend::DefaultFileName);
        for (const auto& [key, value] : values) prefs.SetInt(key, value);
        ASSERT_TRUE(prefs.Save());
    }
    // A JSON file of the run's folder, discarded when missing or unreadable.
    nlohmann::json Read(const std::string& name) const {
        return nlohmann::json::parse(Text(name), nullptr, false);
    }
    std::string Stderr() const { return Text("stderr.txt"); }
    // A file of the run's folder as it is on disk.
    std::string Text(const std::string& name) const {
        std::ifstream in(dir + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

}  // namespace game_process
