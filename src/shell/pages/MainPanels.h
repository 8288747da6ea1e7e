#pragma once
// The shop and collection tabs of the navigation bar. Their contents (the store and the
// background skins) are not in the game yet; each panel shows a notice that they are coming.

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

class ShopPanel : public ComingSoonPanel {};
class CollectionPanel : public ComingSoonPanel {};

}  // namespace KelvadoPuzzle
