#pragma once
// The boosters of the game in registration order (also the booster bar's order), read from the
// data asset "Data/Boosters.json". Icons are drawn by code and attached after loading.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "src/boosters/BoosterSettings.h"

namespace KelvadoPuzzle {

class BoosterDatabase {
public:
    static constexpr std::string_view ResourcePath = "Data/Boosters.json";

    std::vector<std::shared_ptr<BoosterSettings>> boosters;
    const std::vector<std::shared_ptr<BoosterSettings>>& Boosters() const { return boosters; }

    // Parses the asset text; an unknown type name, a missing field or a value out of range is
    // an error naming the entry.
    static engine::Result<BoosterDatabase> FromJson(std::string_view text);
    // The shipped asset through the resources service; errors are logged.
    static std::optional<BoosterDatabase> Load();
};

}  // namespace KelvadoPuzzle
