#pragma once
// The collection tab: the grid of background skins and the coin balance. Showing it unlocks
// every level skin already reached, rebuilds the grid and follows the wallet; hiding it stops
// following and completes at once.

#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "src/progression/skins/SkinItemsGrid.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class CollectionPanel : public UIPage {
public:
    engine::Ref<SkinItemsGrid> skinItemsGrid;
    engine::Ref<engine::Text> coinText;

    void Init() override {}
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override;
    void UpdateCoin();

private:
    engine::Connection _coinChanged;
};

}  // namespace KelvadoPuzzle
