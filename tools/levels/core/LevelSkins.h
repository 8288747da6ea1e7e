#pragma once
// The level-based background skins of the game's skin list ("Data/BackgroundSkins.json"):
// the levels at which the home screen announces a newly reached skin, which a script that
// plays through the game must answer, and which a player seeded at a level already owns.

#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace KelvadoLevels {

struct LevelSkin {
    std::string id;
    int level = 0;  // its unlock level
};

// The level-based skins in list order; coin skins are left out.
engine::Result<std::vector<LevelSkin>> ParseLevelSkins(const std::string& text);
engine::Result<std::vector<LevelSkin>> LoadLevelSkins(const std::string& path);
// "X/AllLevels.json" -> "X/../Data/BackgroundSkins.json".
std::string SkinsPathFor(const std::string& levelListPath);

// The levels whose home arrival announces a skin when they are reached one by one: each
// level-based skin's level from 2 on, once per level (a second skin of the same level waits
// for a later arrival, which `AnnouncementLevels` places on the levels after it).
std::vector<int> AnnouncementLevels(const std::vector<LevelSkin>& skins);

}  // namespace KelvadoLevels
