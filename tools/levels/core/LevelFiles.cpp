#include "tools/levels/core/LevelFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "src/puzzle/data/JsonHelper.h"

namespace KelvadoLevels {
namespace {

using nlohmann::json;

template <class T>
Loaded<T> Failed(std::string message) {
    Loaded<T> result;
    result.error = std::move(message);
    return result;
}

template <class T, class Parse>
Loaded<T> LoadWith(const std::string& path, Parse parse) {
    Loaded<std::string> text = ReadTextFile(path);
    if (!text.Ok()) return Failed<T>(text.error);
    Loaded<T> result = parse(text.value);
    if (!result.Ok()) result.error = path + ": " + result.error;
    return result;
}

json ParseJson(const std::string& text, std::string& error) {
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) error = "not valid JSON";
    return document;
}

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

Loaded<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failed<std::string>(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    Loaded<std::string> result;
    result.value = text.str();
    return result;
}

std::string WriteTextFile(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return path + ": cannot be written";
        out << text;
        out.close();
        if (!out) return path + ": writing failed";
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) return path + ": " + error.message();
    return {};
}

Loaded<std::vector<AllItems>> ParseLevelList(const std::string& text) {
    auto parsed = KelvadoPuzzle::JsonHelper::FromJson<AllItems>(text);
    if (parsed.failed()) return Failed<std::vector<AllItems>>(parsed.error);
    if (parsed.isNothing) return Failed<std::vector<AllItems>>("the file is empty");
    std::string error;
    json document = ParseJson(text, error);
    if (!document.is_object() || !document.contains("Items") || !document["Items"].is_array()) {
        return Failed<std::vector<AllItems>>("expected an object with an \"Items\" array");
    }
    Loaded<std::vector<AllItems>> result;
    result.value = std::move(parsed.value);
    return result;
}

Loaded<std::vector<AllItems>> LoadLevelList(const std::string& path) {
    return LoadWith<std::vector<AllItems>>(path, ParseLevelList);
}

std::string LevelListText(const std::vector<AllItems>& levels) {
    using engine::json::Dump;
    using engine::json::ToValue;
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

Loaded<std::vector<LevelSolution>> ParseSolutions(const std::string& text) {
    std::string error;
    json document = ParseJson(text, error);
    if (!error.empty()) return Failed<std::vector<LevelSolution>>(error);
    if (!document.is_object() || !document.contains("levels") || !document["levels"].is_array()) {
        return Failed<std::vector<LevelSolution>>("expected an object with a \"levels\" array");
    }
    Loaded<std::vector<LevelSolution>> result;
    for (std::size_t i = 0; i < document["levels"].size(); ++i) {
        const json& entry = document["levels"][i];
        std::string where = "levels[" + std::to_string(i) + "]: ";
        LevelSolution solution;
        if (!entry.is_object() || !entry.contains("levelIndex") || !ReadInt(entry, "levelIndex", solution.levelIndex, error)) {
            return Failed<std::vector<LevelSolution>>(where + (error.empty() ? "needs an integer \"levelIndex\"" : error));
        }
        const json& moves = entry.contains("moves") ? entry["moves"] : json();
        if (!moves.is_array()) return Failed<std::vector<LevelSolution>>(where + "needs a \"moves\" array");
        for (const json& move : moves) {
            if (!move.is_array() || move.size() != 2 || !move[0].is_number_integer() || !move[1].is_number_integer()) {
                return Failed<std::vector<LevelSolution>>(where + "each move must be [source, target]");
            }
            solution.moves.emplace_back(move[0].get<int>(), move[1].get<int>());
        }
        result.value.push_back(std::move(solution));
    }
    return result;
}

Loaded<std::vector<LevelSolution>> LoadSolutions(const std::string& path) {
    return LoadWith<std::vector<LevelSolution>>(path, ParseSolutions);
}

std::string SolutionsText(const std::vector<LevelSolution>& solutions) {
    std::string text = "{\"levels\":[\n";
    for (std::size_t i = 0; i < solutions.size(); ++i) {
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

Loaded<LevelMilestones> ParseMilestones(const std::string& text) {
    std::string error;
    json document = ParseJson(text, error);
    if (!error.empty()) return Failed<LevelMilestones>(error);
    if (!document.is_object()) return Failed<LevelMilestones>("expected an object");
    Loaded<LevelMilestones> result;
    LevelMilestones& m = result.value;
    const json empty = json::object();
    auto section = [&](const char* name) -> const json& {
        auto it = document.find(name);
        return it != document.end() && it->is_object() ? *it : empty;
    };
    bool ok = ReadInt(section("tutorials"), "FirstLevel", m.firstLevelTutorial, error) &&
              ReadInt(section("tutorials"), "SecondLevel", m.secondLevelTutorial, error) &&
              ReadInt(section("challenges"), "InvisibleBlock", m.invisibleBlockIntro, error) &&
              ReadInt(section("challenges"), "LockedBlock", m.lockedBlockIntro, error) &&
              ReadInt(section("boosterUnlocks"), "Undo", m.undoUnlock, error) &&
              ReadInt(section("boosterUnlocks"), "Shuffle", m.shuffleUnlock, error) &&
              ReadInt(section("boosterUnlocks"), "Recolor", m.recolorUnlock, error) &&
              ReadInt(section("boosterUnlocks"), "AddBox", m.addBoxUnlock, error);
    if (!ok) return Failed<LevelMilestones>(error);
    return result;
}

Loaded<LevelMilestones> LoadMilestones(const std::string& path) {
    return LoadWith<LevelMilestones>(path, ParseMilestones);
}

std::string MilestonesText(const LevelMilestones& m) {
    json document = json::object();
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
    return (path.parent_path() / (path.stem().string() + ".solutions.json")).string();
}

std::string MilestonesPathFor(const std::string& levelListPath) {
    std::filesystem::path path(levelListPath);
    return (path.parent_path().parent_path() / "Data" / "LevelMilestones.json").string();
}

}  // namespace KelvadoLevels
