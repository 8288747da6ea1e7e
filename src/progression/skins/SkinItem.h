#pragma once
// One skin in the collection grid: its picture, the lock and a dimming overlay while locked,
// its price ("Level N" or the coin price) and the selection mark. Tapping it bounces the card
// and, unless it is the selected skin, unlocks it (by level or coins) and selects it. Each item
// listens for selection changes while enabled and refreshes when it gains or loses the mark.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "src/presentation/motion/ScaleAnimation.h"
#include "src/progression/skins/BackgroundSkinData.h"

namespace KelvadoPuzzle {

class SkinItem : public engine::Component {
public:
    ScaleAnimation anim;
    engine::Ref<engine::UIImage> backgroundImage;
    engine::Ref<engine::GameObject> lockIcon, overlay, selectionIcon, coinBox;
    engine::Ref<engine::Text> coinText, levelText;
    engine::Ref<engine::Button> itemClick;
    BackgroundSkinData skinData;

    void Init(const BackgroundSkinData& skin, bool isSelected);
    void UpdateVisuals(bool isSelected);
    void HandleSelectionChanged(const std::string& oldId, const std::string& newId);
    void ButtonClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection _selectionChanged;
};

}  // namespace KelvadoPuzzle
