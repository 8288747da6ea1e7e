#pragma once
// The continue offers of the failure sequence, one per way of losing: texts, icon, the coin
// price of continuing and the moves it grants. Shipped as the data asset
// "Data/ContinuePopupDatabase".

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Record.h"
#include "src/puzzle/level/PageFramework.h"

namespace KelvadoPuzzle {

KELVADO_JSON_ENUM_BY_NUMBER(LevelFailedType, JSON_ENUM_VALUE(NoMoves), JSON_ENUM_VALUE(NoColorMatch));

struct ContinuePopupData {
    LevelFailedType type = LevelFailedType::NoMoves;
    std::string title;
    std::string description;
    std::string icon;
    int coins = 0;        // price of continuing
    int rewardCount = 0;  // moves granted when out of moves
};
KELVADO_JSON_RECORD(ContinuePopupData, JSON_FIELD(type), JSON_FIELD(title), JSON_FIELD(description), JSON_FIELD(icon),
                    JSON_FIELD(coins), JSON_FIELD(rewardCount));

struct ContinuePopupDatabase {
    static constexpr std::string_view ResourcePath = "Data/ContinuePopupDatabase";

    std::vector<ContinuePopupData> data;

    // The first entry of that type, or null.
    const ContinuePopupData* Find(LevelFailedType type) const;
    // The packaged asset; empty (with an error line) when it is missing or unreadable.
    static ContinuePopupDatabase Load();
};
KELVADO_JSON_RECORD(ContinuePopupDatabase, JSON_FIELD(data));

}  // namespace KelvadoPuzzle
