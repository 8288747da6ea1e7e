#pragma once
// The designer-set lives configuration: how many lives a full bar holds and how long one life
// takes to come back. Shipped as the data asset "Data/LivesData".

#include <optional>
#include <string_view>

#include "engine/json/Record.h"

namespace KelvadoPuzzle {

struct LivesData {
    static constexpr std::string_view ResourcePath = "Data/LivesData";

    int maxLivesCount = 5;
    int oneLifeRestorationDuration = 1200;  // seconds

    int MaxLivesCount() const { return maxLivesCount; }
    int OneLifeRestorationDuration() const { return oneLifeRestorationDuration; }

    // The packaged asset; absent (with an error line) when it is missing or unreadable.
    static std::optional<LivesData> Load();
};
KELVADO_JSON_RECORD(LivesData, JSON_FIELD(maxLivesCount), JSON_FIELD(oneLifeRestorationDuration));

}  // namespace KelvadoPuzzle
