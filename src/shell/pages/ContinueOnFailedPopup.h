#pragma once
// The continue offer after a lost level: for a price in coins the player gets more moves (out
// of moves) or a free full recolour of the board (no move possible) and plays on; closing it
// leads to the level-failed popup, and too few coins lead to the shop.

#include <functional>
#include <optional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/world/Sprite.h"
#include "src/puzzle/level/PageFramework.h"
#include "src/shell/pages/ContinuePopupDatabase.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

// The recolor booster as the offer uses it, registered on the App by the game scene's set-up:
// its icon for the offer when no move is possible (absent while that booster is not
// registered), and its effect applied to the whole board without charging the booster.
class IRecolorOffer {
public:
    virtual ~IRecolorOffer() = default;
    virtual std::optional<engine::Sprite> RecolorBoosterIcon() = 0;
    virtual void RecolorBoard() = 0;
};

class ContinueOnFailedPopup : public UIPage, public IPageWithData<LevelFailedType> {
public:
    static constexpr const char* ShopPopupClassName = "ShopPopup";

    ContinuePopupDatabase database;
    engine::Ref<engine::UIImage> icon;
    engine::Ref<engine::Text> title, description, coins, coinBoxText;
    engine::Ref<engine::Button> onCloseButton, onCoinBox, onPurchase;
    std::optional<ContinuePopupData> currentPopupData;

    void Init() override;
    void SetData(LevelFailedType type) override;
    void PlayShowAnimation() override;

    void OnPurchasePlayGame();
    void OnCoinBox();
    void OnClose();

private:
    void Recolor();
    void GetMoves();
    void HideThenShowShop();

    // The icon the page was built with, shown for every offer but the one when no move is
    // possible.
    engine::Sprite _authoredIcon;
};

}  // namespace KelvadoPuzzle
