/*
 * Keeps the unlocked ids and the selected id, and shows the selected picture on the background
 * renderer. A tap on an item enters through TryUnlockAndSelect, which checks the level or takes
 * the price, records the unlock, then selects. Selecting stores the id and fits the picture before
 * it tells the listeners. New unlocks and selections are flushed at once and mark the cloud copy
 * dirty. Level skins are also unlocked without a tap, by UpdateAutoUnlocks and
 * CheckForNewUnlockedSkin.
 */
#include "src/progression/skins/SkinController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/world/Camera.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/save/CloudSaveSink.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/PrefsJsonStore.h"
#include "src/progression/save/SaveKeys.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/core/ScreenResizeManager.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void SkinController::Init() {
    Instance = this;
    // The unlocks load first: unlocking the default below saves the whole record, which would
    // otherwise replace the stored one with a single id.
    LoadUnlocks();
    selectedSkinBackgroundId = PrefManager::GetString(SaveKeys::SkinBackgroundId);
    if (selectedSkinBackgroundId.empty()) {
        // The default is not written back: the key stays missing until the player chooses.
        if (const BackgroundSkinData* skin = GetDefaultBackgroundSkin()) {
            selectedSkinBackgroundId = skin->id;
            if (!IsUnlocked(*skin)) UnlockBackground(*skin);
        }
    }
    ApplySelectedBackground();
}

void SkinController::LoadUnlocks() {
    // An unreadable record reads as a new one (logged), so a damaged save cannot stop start-up.
    unlockSave = Kelvado::OnlineSdk::PrefsJsonStore::Load<BackgroundUnlockSave>(SaveKeys::BackgroundUnlocks,
                                                                               engine::json::Profile::Plain);
}

void SkinController::SaveUnlocks() {
    Kelvado::OnlineSdk::PrefsJsonStore::Save(SaveKeys::BackgroundUnlocks, unlockSave);
    PrefManager::Flush();
}

const BackgroundSkinData* SkinController::GetDefaultBackgroundSkin() const {
    const auto& skins = backgroundSkinDatabase.skins;
    for (const BackgroundSkinData& skin : skins)
        if (skin.unlockType == UnlockType::LevelBased && skin.unlockValue < 2) return &skin;
    // With no early level skin the first one serves, even a coin skin, and Init then unlocks it
    // without payment.
    return skins.empty() ? nullptr : &skins.front();
}

bool SkinController::IsUnlocked(const BackgroundSkinData& skin) const {
    const auto& ids = unlockSave.unlockedIds;
    return std::find(ids.begin(), ids.end(), skin.id) != ids.end();
}

// Repeated calls neither add a duplicate id nor write again, so UpdateAutoUnlocks can pass every
// reached skin each time.
void SkinController::UnlockBackground(const BackgroundSkinData& skin) {
    if (IsUnlocked(skin)) return;
    unlockSave.unlockedIds.push_back(skin.id);
    SaveUnlocks();
    MarkCloudSaveDirty(SkinUnlockReason);
}

// More than a question: a true answer for a coin skin has already taken the price. Ask only for a
// locked skin and follow with UnlockBackground, as TryUnlockAndSelect does, or the coins buy
// nothing.
bool SkinController::CanUnlock(const BackgroundSkinData& skin) {
    if (skin.unlockType == UnlockType::LevelBased) return GameManager::LevelIndex() >= skin.unlockValue;
    if (CoinManager::IsEnoughCoin(skin.unlockValue)) {
        CoinManager::SubtractCoins(skin.unlockValue);
        return true;
    }
    UIController::ShowPageByClassName(ShopPopupClassName);
    return false;
}

bool SkinController::TryUnlockAndSelect(const BackgroundSkinData& skin) {
    if (!IsUnlocked(skin)) {
        if (!CanUnlock(skin)) return false;
        UnlockBackground(skin);
    }
    SelectBackground(skin);
    return true;
}

// The lock is not checked here; TryUnlockAndSelect does that. The new id is in place before the
// event, because items read it back through SelectedSkinBackgroundId while they refresh.
void SkinController::SelectBackground(const BackgroundSkinData& skin) {
    std::string oldId = selectedSkinBackgroundId;
    selectedSkinBackgroundId = skin.id;
    PrefManager::SetString(SaveKeys::SkinBackgroundId, selectedSkinBackgroundId);
    PrefManager::Flush();
    ApplySelectedBackground();
    OnSelectionChanged.Raise(oldId, selectedSkinBackgroundId);
    MarkCloudSaveDirty(SkinSelectionReason);
}

void SkinController::ApplySelectedBackground() {
    const BackgroundSkinData* skin = backgroundSkinDatabase.Find(selectedSkinBackgroundId);
    if (!skin || !backgroundRenderer) return;
    backgroundRenderer->SetSprite(skin->image);
    // The new picture may differ in size, and LateUpdate refits only for camera changes.
    FitBackground();
}

float SkinController::CoverScale(float viewWidth, float viewHeight, float spriteWidth, float spriteHeight) {
    if (spriteWidth <= 0 || spriteHeight <= 0) return 0;
    // A 10 by 20 view and a 5 by 8 picture give ratios 2 and 2.5; 2.5 covers both sides, with the
    // width overhanging at 12.5.
    return std::max(viewWidth / spriteWidth, viewHeight / spriteHeight);
}

engine::Camera* SkinController::ViewCamera() const { return engine::Camera::main(); }

void SkinController::FitBackground() {
    engine::Camera* camera = ViewCamera();
    if (!backgroundRenderer || !camera) return;
    const float viewHeight = 2 * camera->orthographicSize();
    const float viewWidth = viewHeight * camera->aspect();
    const engine::Vec2 size = backgroundRenderer->sprite().size();
    // Recorded before the size check, so LateUpdate does not retry a picture without size every
    // frame.
    _fittedHeight = camera->orthographicSize();
    _fittedAspect = camera->aspect();
    const float s = CoverScale(viewWidth, viewHeight, size.x, size.y);
    if (s <= 0) return;  // a picture without size keeps its scale
    engine::Transform& background = backgroundRenderer->transform();
    background.SetLocalScale({s, s, 1});
    // Centred on the camera, so the view is covered wherever it looks.
    const engine::Vec3 eye = camera->transform().position();
    background.SetPosition({eye.x, eye.y, background.position().z});
}

void SkinController::UpdateAutoUnlocks() {
    const int level = GameManager::LevelIndex();
    for (const BackgroundSkinData& skin : backgroundSkinDatabase.skins)
        if (skin.unlockType == UnlockType::LevelBased && skin.unlockValue <= level) UnlockBackground(skin);
}

// Reports one skin a call, in display order; calling again gives the next until nullopt. Running
// UpdateAutoUnlocks first at the same level leaves nothing to report.
std::optional<BackgroundSkinData> SkinController::CheckForNewUnlockedSkin() {
    const int level = GameManager::LevelIndex();
    if (level <= 1) return std::nullopt;
    for (const BackgroundSkinData& skin : backgroundSkinDatabase.skins) {
        if (skin.unlockType != UnlockType::LevelBased || skin.unlockValue > level || IsUnlocked(skin)) continue;
        UnlockBackground(skin);
        return skin;
    }
    return std::nullopt;
}

void SkinController::OnEnable() {
    engine::Ref<SkinController> self(this);
    _screenSizeChanged = ScreenResizeManager::OnScreenSizeChanged.Subscribe(*this, [self] {
        if (self) self->FitBackground();
    });
}

void SkinController::OnDisable() { _screenSizeChanged.Disconnect(); }

void SkinController::LateUpdate() {
    // The board camera zooms to fit a level's boxes; the background must still cover it.
    engine::Camera* camera = ViewCamera();
    if (camera && (camera->orthographicSize() != _fittedHeight || camera->aspect() != _fittedAspect)) FitBackground();
}

void SkinController::OnDestroy() {
    // Another instance may have taken the slot since; only the current holder clears it.
    if (Instance.Identity() == this) Instance.Reset();
}

}  // namespace KelvadoPuzzle
