#pragma once
// The booster bar at the bottom of the level screen: one button per registered booster in
// database order, then the level-settings button; slides in and out with the screen, redraws
// buttons whose booster changed, and offers newly reached boosters for unlocking.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "src/boosters/BoosterController.h"
#include "src/boosters/ui/BoosterUIBehavior.h"

namespace KelvadoPuzzle {

class BoosterUIController : public IBoosterBar {
public:
    engine::Ref<engine::RectTransform> anim;
    engine::Ref<engine::Transform> containerTransform;
    // Builds one button object under the container (the button template).
    std::function<BoosterUIBehavior&(engine::Transform& parent, const BoosterSettings& settings)> itemTemplate;
    engine::Ref<engine::GameObject> settingsObject;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<BoosterController> boosterController;
    float buttonPitch = 210;  // distance between the centres of shown buttons

    // Centres the shown buttons in a row, in bar order.
    void LayoutButtons();

    const std::vector<engine::Ref<BoosterUIBehavior>>& UIBehaviors() const { return _uiBehaviors; }

    void Init();
    void Initialise(BoosterController& controller) override;
    void Show();
    void Hide();
    void RedrawPanels() override;
    BoosterUIBehavior* GetPanel(BoosterType type) const;
    std::optional<engine::Vec3> PanelPosition(BoosterType type) override;
    void OnLevelStarted() override;
    void PlayClaimSpark(BoosterType type) override;
    bool HasUnlockableBoosters() const;
    void UnlockBoosters();
    void OnSettingButton();

protected:
    void Update() override;

private:
    std::vector<std::shared_ptr<BoosterSettings>> BoostersDueForUnlock() const;
    std::vector<engine::Ref<BoosterUIBehavior>> _uiBehaviors;
    engine::Tween _tween;
};

}  // namespace KelvadoPuzzle
