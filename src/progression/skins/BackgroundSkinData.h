#pragma once
// The background skins as authored: one skin (`BackgroundSkinData`) and the list in display
// order (`BackgroundSkinDatabase`), shipped as the data asset "Data/BackgroundSkins". Each skin
// names its picture by a painting recipe; loading paints nothing yet (pictures are painted when
// first drawn). Ids are stored in the preferences and the cloud copy, so they never change.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Record.h"
#include "engine/world/Sprite.h"
#include "src/progression/skins/SkinPicture.h"

namespace KelvadoPuzzle {

enum class UnlockType { LevelBased = 0, CoinBased = 1 };
KELVADO_JSON_ENUM_BY_NUMBER(UnlockType, JSON_ENUM_VALUE(LevelBased), JSON_ENUM_VALUE(CoinBased));

struct BackgroundSkinData {
    std::string id;
    SkinPicture picture;  // the authored recipe of `image`
    engine::Sprite image;  // painted from `picture` when the database loads
    UnlockType unlockType = UnlockType::LevelBased;
    int unlockValue = 0;  // LevelBased: the level index; CoinBased: the price in coins
};
KELVADO_JSON_RECORD(BackgroundSkinData, JSON_FIELD(id), JSON_FIELD(picture), JSON_SKIP(image), JSON_FIELD(unlockType),
                    JSON_FIELD(unlockValue));

struct BackgroundSkinDatabase {
    static constexpr std::string_view ResourcePath = "Data/BackgroundSkins";

    std::vector<BackgroundSkinData> skins;

    // The skin with this id, or nullptr.
    const BackgroundSkinData* Find(std::string_view id) const;

    // Reads the asset text and gives every skin its picture; nullopt when it does not read.
    static std::optional<BackgroundSkinDatabase> Parse(std::string_view text, std::string* error = nullptr);
    // The packaged asset; empty (with an error line) when it is missing or unreadable.
    static BackgroundSkinDatabase Load();
};
KELVADO_JSON_RECORD(BackgroundSkinDatabase, JSON_FIELD(skins));

// What the player has unlocked, in unlock order; kept under "BackgroundUnlocks".
struct BackgroundUnlockSave {
    std::vector<std::string> unlockedIds;
};
KELVADO_JSON_RECORD(BackgroundUnlockSave, JSON_FIELD(unlockedIds));

}  // namespace KelvadoPuzzle
