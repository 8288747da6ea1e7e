#pragma once
// One button of the booster bar: icon, stock badge or "+", lock with its unlock level, the
// selection look, and the tap rules (lock toast, purchase popup at zero stock, select).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/world/Sprite.h"
#include "src/boosters/BoosterBehavior.h"

namespace KelvadoPuzzle {

class BoosterUIBehavior : public engine::Component {
public:
    // --- template references ---
    engine::Ref<engine::GameObject> defaultElementsObjects;
    engine::Ref<engine::GameObject> lockStateObject;
    engine::Ref<engine::UIImage> spriteBgObject;
    engine::Ref<engine::UIImage> boosterIcon;
    engine::Ref<engine::Text> lockText;  // "Lv {0}" under the padlock
    engine::Ref<engine::GameObject> plusIcon;
    engine::Ref<engine::GameObject> totalCount;
    engine::Ref<engine::Text> totalCountText;
    engine::Ref<engine::GameObject> freeTag;
    engine::Ref<engine::GameObject> particle;
    engine::Ref<engine::GameObject> claimSpark;
    engine::Sprite activeBgSprite;
    engine::Sprite inActiveBgSprite;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Canvas> behaviorCanvas;

    BoosterBehavior* Behavior() const { return _behavior.Get(); }
    const std::shared_ptr<BoosterSettings>& Settings() const { return _settings; }
    bool IsActive() const { return _isActive; }
    bool IsLocked() const { return _isLocked; }
    engine::Transform* FreeTagTransform() const { return freeTag ? &freeTag->transform() : nullptr; }

    void Initialise(BoosterBehavior& behavior);
    virtual void ApplyVisuals();
    void Activate();
    void Disable();
    void SetBlockState();
    void Redraw();
    void OnSelection();
    void OnButtonClicked();
    void SetTutorialOrder();
    void PlayClaimSpark();

    // Canvas orders of the button: above the guide popup's backdrop while selected (or in a
    // tutorial), level with the rest of the level screen otherwise.
    static inline int RaisedOrder = 11;
    static inline int RestingOrder = 0;

    // The lock toast's text for an unlock level.
    static std::string LockMessage(int unlockLevel);

protected:
    void Start() override;

private:
    engine::Ref<BoosterBehavior> _behavior;
    std::shared_ptr<BoosterSettings> _settings;
    bool _isActive = false;
    bool _isLocked = false;
};

}  // namespace KelvadoPuzzle
