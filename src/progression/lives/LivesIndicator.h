#pragma once
// The lives box of the home screen: the count (or the infinity symbol) and the countdown to the
// next life, the time left in infinite mode, or "Full!".

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/progression/lives/LivesStatus.h"

namespace KelvadoPuzzle {

class LivesIndicator : public engine::Component {
public:
    engine::Ref<engine::Text> livesText;
    engine::Ref<engine::GameObject> infiniteSymbol;
    engine::Ref<engine::Text> livesTimer;
    engine::Ref<engine::GameObject> addLivesIcon;

    void OnStatusChanged(const LivesStatus& status);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection _statusChanged;
};

}  // namespace KelvadoPuzzle
