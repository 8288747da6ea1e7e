/*
 * Converts level lists, solutions and milestones between file text and structs, and works out
 * where the files beside a level list live. The Load functions run through LoadWith, which reads
 * the text with ReadTextFile, hands it to the matching Parse function and puts the path in front
 * of a parse error. The Text functions go the other way and only build a string; saving it is a
 * separate call to WriteTextFile. Nothing is kept between calls, so each function depends only on
 * its arguments and on the disk.
 */
#include "tools/levels/core/LevelFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "src/puzzle/data/JsonHelper.h"
#include "src/puzzle/data/LevelBounds.h"

namespace KelvadoLevels {
namespace {

using nlohmann::json;

// Parsed by the game's JSON layer, which refuses anything after the value.
json ParseJson(const std::string& text, std::string& error) {
    // The result has two layers to test before the value can be used: the parse may fail, or it
    // may succeed and hold nothing. Both end in a null value with `error` set, and on success
    // `error` is left as it was.
    auto document = engine::json::ParseValue(text);
    if (!document || !*document) {
        error = "not valid JSON";
        return json();
    }
    return json(**document);
}

// A missing name counts as success and leaves `into` alone, so the value the caller put there acts
// as the default. Only a value of the wrong type fails; 3.0 is refused too, because it is stored
// as a float. Callers that require the field must test for it themselves.
bool ReadInt(const json& object, const char* name, int& into, std::string& error) {
    auto it = object.find(name);
    if (it == object.end()) return true;
    if (!it->is_number_integer()) {
        error = std::string("\"") + name + "\" must be an integer";
        return false;
    }
    into = it->get<int>();
    return true;
}

}  // namespace

engine::Result<std::string> ReadTextFile(const std::string& path) {
    // Binary mode keeps the bytes as they are, without line-end translation. An empty file is not
    // an error here and gives an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::Status WriteTextFile(const std::string& path, const std::string& text) {
    // The text goes to a temporary file in the same folder, which then takes the place of the real
    // one. If opening or writing fails, the function returns before the rename and the previous
    // file keeps its content.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return engine::Error(path + ": cannot be written");
        out << text;
        // Closing flushes the buffer, so a failure such as a full disk shows up in the test that
        // follows. Left to the destructor, that failure would go unnoticed and an incomplete file
        // would be renamed into place.
        out.close();
        if (!out) return engine::Error(path + ": writing failed");
    }
    std::error_code error;
    // The overload with an error code reports a failure as a value instead of throwing, which lets
    // it come back as a Status.
    std::filesystem::rename(temp, path, error);
    if (error) return engine::Error(path + ": " + error.message());
    return engine::Ok();
}

engine::Result<std::vector<AllItems>> ParseLevelList(const std::string& text) {
    auto parsed = KelvadoPuzzle::JsonHelper::FromJson<AllItems>(text);
    if (!parsed) return engine::Error(parsed.error());
    if (!*parsed) return engine::Error("the file is empty");
    std::string error;
    // The text is parsed a second time as plain JSON to check its outer shape. `error` needs no
    // test of its own here: a failed parse gives null, which is not an object and is refused by
    // the next condition.
    json document = ParseJson(text, error);
    if (!document.is_object() || !document.contains("Items") || !document["Items"].is_array()) {
        return engine::Error("expected an object with an \"Items\" array");
    }
    // The game refuses such a level when it reads it, so the tools do too.
    for (const AllItems& level : **parsed) {
        if (engine::Status bounds = KelvadoPuzzle::CheckLevelBounds(level); !bounds)
            return engine::Error("level " + std::to_string(level.levelIndex) + ": " + bounds.error());
    }
    // The list sits inside `parsed`, so a plain return would copy every level; the move hands it
    // over.
    return std::move(**parsed);
}

engine::Result<std::vector<AllItems>> LoadLevelList(const std::string& path) {
    return LoadWith<std::vector<AllItems>>(path, ParseLevelList);
}

std::string LevelListText(const std::vector<AllItems>& levels) {
    using engine::json::Dump;
    using engine::json::ToValue;
    // The text is put together by hand to control the line breaks, with Dump used for the nested
    // values. Separators depend on whether another element follows, so the last level and the last
    // box get no comma, and an empty list still gives valid JSON.
    std::string text = "{\"Items\":[\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const AllItems& level = levels[i];
        text += "  {\"levelIndex\":" + std::to_string(level.levelIndex) + ",\n";
        text += "   \"levelMeta\":" + Dump(ToValue(level.levelMeta)) + ",\n";
        text += "   \"slots\":{\"slots\":[\n";
        for (std::size_t s = 0; s < level.slots.slots.size(); ++s) {
            text += "    " + Dump(ToValue(level.slots.slots[s]));
            text += s + 1 < level.slots.slots.size() ? ",\n" : "\n";
        }
        text += "   ]},\n";
        text += "   \"undoMoves\":" + Dump(ToValue(level.undoMoves)) + "}";
        text += i + 1 < levels.size() ? ",\n" : "\n";
    }
    text += "]}\n";
    return text;
}

engine::Result<std::vector<LevelSolution>> ParseSolutions(const std::string& text) {
    std::string error;
    json document = ParseJson(text, error);
    if (!error.empty()) return engine::Error(error);
    if (!document.is_object() || !document.contains("levels") || !document["levels"].is_array()) {
        return engine::Error("expected an object with a \"levels\" array");
    }
    std::vector<LevelSolution> solutions;
    for (std::size_t i = 0; i < document["levels"].size(); ++i) {
        // `entry` refers into `document`, which therefore has to stay unchanged while the loop
        // runs.
        const json& entry = document["levels"][i];
        std::string where = "levels[" + std::to_string(i) + "]: ";
        LevelSolution solution;
        // The presence test is needed because ReadInt accepts a missing field. `error` is still
        // empty at this point unless ReadInt has just filled it, which is how the message below
        // tells a missing index from one of the wrong type.
        if (!entry.is_object() || !entry.contains("levelIndex") || !ReadInt(entry, "levelIndex", solution.levelIndex, error)) {
            return engine::Error(where + (error.empty() ? "needs an integer \"levelIndex\"" : error));
        }
        // A missing "moves" becomes null and fails the array test, so a level without moves must
        // be written with an empty array. The conditional yields a temporary, which the const
        // reference keeps alive.
        const json& moves = entry.contains("moves") ? entry["moves"] : json();
        if (!moves.is_array()) return engine::Error(where + "needs a \"moves\" array");
        for (const json& move : moves) {
            // The size is tested before the elements are read, so [3] or [1,2,3] is refused
            // without touching an index that is not there.
            if (!move.is_array() || move.size() != 2 || !move[0].is_number_integer() || !move[1].is_number_integer()) {
                return engine::Error(where + "each move must be [source, target]");
            }
            solution.moves.emplace_back(move[0].get<int>(), move[1].get<int>());
        }
        solutions.push_back(std::move(solution));
    }
    return solutions;
}

engine::Result<std::vector<LevelSolution>> LoadSolutions(const std::string& path) {
    return LoadWith<std::vector<LevelSolution>>(path, ParseSolutions);
}

std::string SolutionsText(const std::vector<LevelSolution>& solutions) {
    std::string text = "{\"levels\":[\n";
    for (std::size_t i = 0; i < solutions.size(); ++i) {
        // Level 1 with the moves (0,1) and (2,0) becomes {"levelIndex":1,"moves":[[0,1],[2,0]]} on
        // one line, the form ParseSolutions reads back.
        text.append("  {\"levelIndex\":").append(std::to_string(solutions[i].levelIndex)).append(",\"moves\":[");
        for (std::size_t m = 0; m < solutions[i].moves.size(); ++m) {
            text.append(m ? ",[" : "[").append(std::to_string(solutions[i].moves[m].first)).append(",");
            text.append(std::to_string(solutions[i].moves[m].second)).append("]");
        }
        text += i + 1 < solutions.size() ? "]},\n" : "]}\n";
    }
    text += "]}\n";
    return text;
}

engine::Result<LevelMilestones> ParseMilestones(const std::string& text) {
    std::string error;
    json document = ParseJson(text, error);
    if (!error.empty()) return engine::Error(error);
    if (!document.is_object()) return engine::Error("expected an object");
    LevelMilestones m;
    // Has to outlive the lambda's calls, since `section` returns a reference to it for a section
    // that is absent or not an object. Every field of such a section then keeps its default from
    // LevelMilestones.
    const json empty = json::object();
    auto section = [&](const char* name) -> const json& {
        auto it = document.find(name);
        return it != document.end() && it->is_object() ? *it : empty;
    };
    // The chain stops at the first field of the wrong type, so `error` describes that one.
    bool ok = ReadInt(section("tutorials"), "FirstLevel", m.firstLevelTutorial, error) &&
              ReadInt(section("tutorials"), "SecondLevel", m.secondLevelTutorial, error) &&
              ReadInt(section("challenges"), "InvisibleBlock", m.invisibleBlockIntro, error) &&
              ReadInt(section("challenges"), "LockedBlock", m.lockedBlockIntro, error) &&
              ReadInt(section("boosterUnlocks"), "Undo", m.undoUnlock, error) &&
              ReadInt(section("boosterUnlocks"), "Shuffle", m.shuffleUnlock, error) &&
              ReadInt(section("boosterUnlocks"), "Recolor", m.recolorUnlock, error) &&
              ReadInt(section("boosterUnlocks"), "AddBox", m.addBoxUnlock, error);
    if (!ok) return engine::Error(error);
    return m;
}

engine::Result<LevelMilestones> LoadMilestones(const std::string& path) {
    return LoadWith<LevelMilestones>(path, ParseMilestones);
}

std::string MilestonesText(const LevelMilestones& m) {
    json document = json::object();
    // All eight fields are written, zeros included. A field left out would come back from
    // ParseMilestones as its default, so a 0 for lockedBlockIntro would turn into 10.
    document["tutorials"] = {{"FirstLevel", m.firstLevelTutorial}, {"SecondLevel", m.secondLevelTutorial}};
    document["challenges"] = {{"InvisibleBlock", m.invisibleBlockIntro}, {"LockedBlock", m.lockedBlockIntro}};
    document["boosterUnlocks"] = {{"Undo", m.undoUnlock},
                                  {"Shuffle", m.shuffleUnlock},
                                  {"Recolor", m.recolorUnlock},
                                  {"AddBox", m.addBoxUnlock}};
    return document.dump(2) + "\n";
}

std::string SolutionsPathFor(const std::string& levelListPath) {
    std::filesystem::path path(levelListPath);
    // Only the last extension is dropped: "a.b.json" gives "a.b.solutions.json".
    return (path.parent_path() / (path.stem().string() + ".solutions.json")).string();
}

engine::Result<LevelMilestones> ParseGameMilestones(const std::string& challengeText, const std::string& boosterText) {
    std::string error;
    json challenges = ParseJson(challengeText, error);
    if (!error.empty()) return engine::Error("the challenge database: " + error);
    json boosters = ParseJson(boosterText, error);
    if (!error.empty()) return engine::Error("the booster database: " + error);
    if (!challenges.is_object() || !challenges.contains("data") || !challenges["data"].is_array())
        return engine::Error("the challenge database has no \"data\" list");
    if (!boosters.is_object() || !boosters.contains("boosters") || !boosters["boosters"].is_array())
        return engine::Error("the booster database has no \"boosters\" list");
    LevelMilestones m;
    // The struct's defaults are mostly not zero, so they are cleared first; otherwise a type
    // absent from the assets would seem to unlock at its default level.
    m.invisibleBlockIntro = m.lockedBlockIntro = 0;
    m.undoUnlock = m.shuffleUnlock = m.recolorUnlock = m.addBoxUnlock = 0;
    for (const json& entry : challenges["data"]) {
        int level = 1;  // the database's default
        if (entry.contains("unlockLevel") && !ReadInt(entry, "unlockLevel", level, error)) return engine::Error(error);
        // Types not listed here are skipped, though their unlockLevel has already been checked. If
        // a type appears twice, the later entry wins.
        std::string type = entry.value("challengeType", std::string());
        if (type == "InvisibleBlock") m.invisibleBlockIntro = level;
        else if (type == "LockedBlock") m.lockedBlockIntro = level;
    }
    for (const json& entry : boosters["boosters"]) {
        // Unlike a challenge, a booster without an unlockLevel counts as 0, never unlocked.
        int level = 0;
        if (entry.contains("unlockLevel") && !ReadInt(entry, "unlockLevel", level, error)) return engine::Error(error);
        std::string type = entry.value("type", std::string());
        if (type == "Undo") m.undoUnlock = level;
        else if (type == "Shuffle") m.shuffleUnlock = level;
        else if (type == "Recolor") m.recolorUnlock = level;
        else if (type == "AddBox") m.addBoxUnlock = level;
    }
    return m;
}

std::optional<engine::Result<LevelMilestones>> LoadGameMilestonesFor(const std::string& levelListPath) {
    std::string challenges = DataPathFor(levelListPath, "ChallengeTutorialDatabase.json");
    std::string boosters = DataPathFor(levelListPath, "Boosters.json");
    // The two layers of the return type keep two cases apart: no value means the assets are not
    // there, while a value holding an error means they exist but could not be read or parsed.
    if (!std::filesystem::exists(challenges) || !std::filesystem::exists(boosters)) return std::nullopt;
    auto challengeText = ReadTextFile(challenges);
    if (!challengeText.ok()) return engine::Result<LevelMilestones>(engine::Error(challengeText.error()));
    auto boosterText = ReadTextFile(boosters);
    if (!boosterText.ok()) return engine::Result<LevelMilestones>(engine::Error(boosterText.error()));
    return ParseGameMilestones(challengeText.value(), boosterText.value());
}

std::string DataPathFor(const std::string& levelListPath, const std::string& fileName) {
    // The first parent_path drops the file name and the second drops its folder:
    // "Game/Levels/AllLevels.json" leads to "Game/Data/" plus the file name. This works on the
    // text of the path alone and does not look at the disk.
    return (std::filesystem::path(levelListPath).parent_path().parent_path() / "Data" / fileName).string();
}

std::string MilestonesPathFor(const std::string& levelListPath) { return DataPathFor(levelListPath, "LevelMilestones.json"); }

}  // namespace KelvadoLevels
