#pragma once
// The shop and collection tabs of the navigation bar. The collection is the background skins'
// page (src/progression/skins); the shop shows its notice only while there is no store
// (ShopItems.h).

#include "engine/ui/RectTransform.h"
#include "src/progression/skins/CollectionPanel.h"
#include "src/shell/pages/ShopItems.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class ComingSoonPanel : public UIPage {
public:
    void Init() override {}
    void PlayShowAnimation() override {}
    void PlayHideAnimation(std::function<void()> onAnimationComplete) override {
        if (onAnimationComplete) onAnimationComplete();
    }
};

class ShopPanel : public ComingSoonPanel {
public:
    engine::Ref<engine::RectTransform> content;  // where the store's items go
    engine::Ref<engine::GameObject> comingSoon;

    void PlayShowAnimation() override { ShowShopContent(comingSoon.Get(), content.Get()); }
};

}  // namespace KelvadoPuzzle
