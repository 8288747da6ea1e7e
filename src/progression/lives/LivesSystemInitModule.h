#pragma once
// The start-up hook of the lives system: at creation it initialises lives from its
// configuration asset.

#include <optional>

#include "engine/core/Component.h"
#include "src/progression/lives/LivesData.h"

namespace KelvadoPuzzle {

class LivesSystemInitModule : public engine::Component {
public:
    static constexpr const char* MissingDataMessage = "LivesData is not assigned in Project Init Settings";

    std::optional<LivesData> livesData;

protected:
    void Awake() override;
};

}  // namespace KelvadoPuzzle
