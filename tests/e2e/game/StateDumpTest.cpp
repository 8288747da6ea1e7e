// The state dump copies text from outside the game: file contents quoted in log lines, the data
// directory's path and stored preferences. Bytes that are not UTF-8 must not stop the dump or
// the game; they are written as U+FFFD.

#include <filesystem>
#include <fstream>

#include "engine/platform/Prefs.h"
#include "engine/platform/SqlitePrefsBackend.h"
#include "tests/e2e/game/GameProcess.h"

namespace {

using nlohmann::json;
using GameRun = game_process::GameProcess;

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Opens the first level, which reads CurrentLevel.json, then quits; end.json is the dump.
std::string OpenLevelScript() {
    return R"({"actions": [
        {"at": 3.0, "tapObject": "Canvas/UIController/HomePanel/LevelButton"},
        {"at": 3.5, "tapObject": "Canvas/UIController/LevelPlayPopup/Card/ConfirmButton"},
        {"at": 4.5, "quit": true}]})";
}

// A data directory whose first-run set-up is done (it would rewrite the level files), with an
// optional text preference.
void SeedDataDirectory(const std::string& dataDir, const std::string& key = "", const std::string& text = "") {
    std::filesystem::create_directories(dataDir);
    engine::Prefs prefs = engine::Prefs::OpenFile(dataDir + "/" + engine::SqlitePrefsBackend::DefaultFileName);
    prefs.SetInt("FirstTime", 10);
    if (!key.empty()) prefs.SetString(key, text);
    ASSERT_TRUE(prefs.Save());
}

bool AnyLogLineHas(const json& dump, const std::string& fragment) {
    for (const json& line : dump["log"]["lines"])
        if (line.get<std::string>().find(fragment) != std::string::npos) return true;
    return false;
}

TEST_F(GameRun, ACurrentLevelFileWithInvalidUtf8IsQuotedAsReplacementCharacters) {
    SeedDataDirectory(dir + "/data");
    std::ofstream(dir + "/data/CurrentLevel.json", std::ios::binary) << "{\"levelIndex\": 1, \xFF\xFE}";
    ASSERT_EQ(Run(OpenLevelScript()), 0) << Stderr();
    json end = Read("end.json");
    ASSERT_FALSE(end.is_discarded()) << Text("end.json");
    EXPECT_TRUE(AnyLogLineHas(end, std::string("1, ") + kReplacement)) << end["log"].dump(2, ' ', true);
    EXPECT_EQ(end["pages"], json::array({"LevelPanel"}));
}

TEST_F(GameRun, ADataDirectoryPathWithInvalidUtf8IsWrittenAsReplacementCharacters) {
    const std::string folder = "run\xFF";
    SeedDataDirectory(dir + "/" + folder + "/data");
    // A level file that cannot be replaced: the error lines name its path.
    std::filesystem::create_directory(dir + "/" + folder + "/data/CurrentLevel.json");
    ASSERT_EQ(Run(OpenLevelScript(), "", folder), 0) << Stderr();
    json end = Read(folder + "/end.json");
    ASSERT_FALSE(end.is_discarded()) << Text(folder + "/end.json");
    EXPECT_TRUE(AnyLogLineHas(end, std::string("/run") + kReplacement + "/data/CurrentLevel.json"))
        << end["log"].dump(2, ' ', true);
}

TEST_F(GameRun, ATextPreferenceWithInvalidUtf8IsWrittenAsReplacementCharacters) {
    SeedDataDirectory(dir + "/data", "PlayerNote", "caf\xC3 \xFF");
    ASSERT_EQ(Run(OpenLevelScript()), 0) << Stderr();
    json end = Read("end.json");
    ASSERT_FALSE(end.is_discarded()) << Text("end.json");
    EXPECT_EQ(end["prefs"]["PlayerNote"], std::string("caf") + kReplacement + " " + kReplacement);
}

}  // namespace
