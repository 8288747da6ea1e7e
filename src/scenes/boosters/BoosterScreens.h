#pragma once
// The boosters of one game scene as the screens reach them: the bar of the level screen, the
// fly-ins' tap blocker and the home screen's level button (the fly-in target there), held as
// references that read as empty once the scene is gone. One instance is registered on the App
// as each of the seams it implements.

#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "src/boosters/BoosterBehavior.h"
#include "src/boosters/ui/BoosterUIController.h"
#include "src/shell/pages/ContinueOnFailedPopup.h"
#include "src/shell/ui/IBoosterScreen.h"

namespace engine {
class App;
}

namespace KelvadoPuzzle {

class BoosterScreens final : public IBoosterScreen, public IBoosterGuide, public IRecolorOffer {
public:
    engine::Ref<BoosterUIController> bar;
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<engine::Transform> homeLevelButton;

    // A fresh instance registered as every seam it serves.
    static BoosterScreens& Register(engine::App& app);
    // The current App's instance (logged once when the game scene registered none).
    static BoosterScreens* Current();

    // The booster controller of the game scene, wired to this scene's objects.
    void CreateController();
    void WireController(BoosterController& controller);

    // IBoosterScreen
    void SetRaycastBlocker(bool active) override;
    void DeselectBooster() override;
    void ShowBoosterBar(bool shown) override;
    bool HasUnlockableBoosters() override;
    void OpenUnlockBoosterPopup() override;
    // IBoosterGuide
    void ShowGuidePopup(const std::shared_ptr<BoosterSettings>& settings) override;
    // IRecolorOffer: the recolor booster's own behaviour, free of charge to its stock.
    std::optional<engine::Sprite> RecolorBoosterIcon() override;
    void RecolorBoard() override;
};

}  // namespace KelvadoPuzzle
