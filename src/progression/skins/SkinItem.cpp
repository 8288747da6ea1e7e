/*
 * Draws one skin's card from a copy of its data and the controller's current state. A tap goes to
 * TryUnlockAndSelect and does not redraw the card itself: the selection event comes back to the
 * enabled items, and the two whose mark changed refresh.
 */
#include "src/progression/skins/SkinItem.h"

#include "src/progression/skins/SkinController.h"
#include "src/shell/audio/AudioManager.h"

namespace KelvadoPuzzle {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool IsSelected(const std::string& id) {
    SkinController* skins = SkinController::Instance.Get();
    return skins && skins->SelectedSkinBackgroundId() == id;
}

}  // namespace

void SkinItem::Init(const BackgroundSkinData& skin, bool isSelected) {
    skinData = skin;
    if (itemClick) itemClick->onClick.SetListener("SkinItem.Click", [this] { ButtonClick(); });
    if (backgroundImage) backgroundImage->SetSprite(skin.image);
    UpdateVisuals(isSelected);
}

// Without a controller the card shows as locked. The price stays visible after unlocking, since
// only the unlock type decides which label shows.
void SkinItem::UpdateVisuals(bool isSelected) {
    SkinController* skins = SkinController::Instance.Get();
    const bool locked = !skins || !skins->IsUnlocked(skinData);
    SetShown(lockIcon, locked);
    SetShown(overlay, locked);
    const bool byLevel = skinData.unlockType == UnlockType::LevelBased;
    if (byLevel && levelText) levelText->SetText("Level " + std::to_string(skinData.unlockValue));
    if (!byLevel && coinText) coinText->SetText(std::to_string(skinData.unlockValue));
    if (levelText) levelText->gameObject().SetActive(byLevel);
    SetShown(coinBox, !byLevel);
    SetShown(selectionIcon, isSelected);
}

void SkinItem::HandleSelectionChanged(const std::string& oldId, const std::string& newId) {
    // The old item drops its mark; the new one gains it and also loses its lock, as the unlock is
    // recorded before the event.
    if (skinData.id == oldId || skinData.id == newId) UpdateVisuals(IsSelected(skinData.id));
}

void SkinItem::ButtonClick() {
    AudioManager::Play("touch");
    anim.ShowPopup();
    SkinController* skins = SkinController::Instance.Get();
    // Comes after the sound and bounce, so tapping the selected card still responds.
    if (!skins || skins->SelectedSkinBackgroundId() == skinData.id) return;
    skins->TryUnlockAndSelect(skinData);
}

void SkinItem::OnEnable() {
    engine::Ref<SkinItem> self(this);
    _selectionChanged = SkinController::OnSelectionChanged.Subscribe(
        *this, [self](const std::string& oldId, const std::string& newId) {
            if (self) self->HandleSelectionChanged(oldId, newId);
        });
}

void SkinItem::OnDisable() { _selectionChanged.Disconnect(); }

}  // namespace KelvadoPuzzle
