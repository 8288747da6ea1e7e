#pragma once
// The background skins as the player owns them: which are unlocked (saved under
// "BackgroundUnlocks") and which is selected ("SkinBackgroundId"), unlocking by level or by
// coins, and the world-space background that shows the selected skin's picture, scaled to
// cover the camera's view whenever the screen or the view changes. A component on the game
// manager's object; Init runs while the game manager is created. Main thread only.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/world/SpriteRenderer.h"
#include "src/progression/skins/BackgroundSkinData.h"

namespace engine {
class Camera;
}

namespace KelvadoPuzzle {

class SkinController : public engine::Component {
public:
    static constexpr const char* ShopPopupClassName = "ShopPopup";
    static constexpr const char* SkinUnlockReason = "skin_unlock_changed";
    static constexpr const char* SkinSelectionReason = "skin_selection_changed";

    static inline engine::Ref<SkinController> Instance;
    // (old id, new id) after every selection.
    static inline engine::Event<std::string, std::string> OnSelectionChanged;

    BackgroundSkinDatabase backgroundSkinDatabase;
    engine::Ref<engine::SpriteRenderer> backgroundRenderer;

    const BackgroundSkinDatabase& GetBackgroundSkinDatabase() const { return backgroundSkinDatabase; }
    const std::string& SelectedSkinBackgroundId() const { return selectedSkinBackgroundId; }
    const BackgroundUnlockSave& UnlockSave() const { return unlockSave; }

    void Init();
    // The first level skin unlocked below level 2, else the first skin; nullptr for no skins.
    const BackgroundSkinData* GetDefaultBackgroundSkin() const;
    bool IsUnlocked(const BackgroundSkinData& skin) const;
    void UnlockBackground(const BackgroundSkinData& skin);
    // Level skins: reached. Coin skins: pays the price when the balance covers it, else
    // opens the shop and refuses.
    bool CanUnlock(const BackgroundSkinData& skin);
    bool TryUnlockAndSelect(const BackgroundSkinData& skin);
    void SelectBackground(const BackgroundSkinData& skin);
    void ApplySelectedBackground();
    void FitBackground();
    void UpdateAutoUnlocks();
    // The first level skin reached but still locked (never at level 1), now unlocked.
    std::optional<BackgroundSkinData> CheckForNewUnlockedSkin();

    // Covers a view of this size with a picture of that size: max of the two ratios; 0 when
    // either picture side is 0 (nothing to scale).
    static float CoverScale(float viewWidth, float viewHeight, float spriteWidth, float spriteHeight);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void LoadUnlocks();
    void SaveUnlocks();
    engine::Camera* ViewCamera() const;

    BackgroundUnlockSave unlockSave;
    std::string selectedSkinBackgroundId;
    engine::Connection _screenSizeChanged;
    // The camera view the background was last fitted to, so a camera that zooms is followed.
    float _fittedHeight = -1, _fittedAspect = -1;
};

}  // namespace KelvadoPuzzle
