/*
 * Turns the skin list's JSON into level-unlocked skins, then spreads their unlock levels into a
 * sorted list with no level twice.
 */
#include "tools/levels/core/LevelSkins.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tools/levels/core/LevelFiles.h"

namespace KelvadoLevels {

engine::Result<std::vector<LevelSkin>> ParseLevelSkins(const std::string& text) {
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // turns into an error.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("skins") || !document["skins"].is_array())
        return engine::Error(std::string("the skin list is not {\"skins\":[...]}"));
    std::vector<LevelSkin> skins;
    for (const auto& skin : document["skins"]) {
        // A skin without an unlockType counts as level-based; entries that are not objects are
        // skipped without failing the list.
        if (!skin.is_object() || skin.value("unlockType", 0) != 0) continue;
        const auto& id = skin.value("id", std::string());
        const auto& level = skin.value("unlockValue", 0);
        skins.push_back({id, level});
    }
    return skins;
}

engine::Result<std::vector<LevelSkin>> LoadLevelSkins(const std::string& path) {
    return LoadWith<std::vector<LevelSkin>>(path, ParseLevelSkins);
}

std::string SkinsPathFor(const std::string& levelListPath) { return DataPathFor(levelListPath, "BackgroundSkins.json"); }

std::vector<int> AnnouncementLevels(const std::vector<LevelSkin>& skins) {
    std::vector<int> levels;
    for (const LevelSkin& skin : skins) {
        if (skin.level < 2) continue;  // the default skin, owned from the start
        // Skins at 5, 5 and 6 give 5, 6 and 7: the second moves up to 6, which pushes the third
        // on.
        int at = skin.level;
        while (std::find(levels.begin(), levels.end(), at) != levels.end()) ++at;
        levels.push_back(at);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

}  // namespace KelvadoLevels
