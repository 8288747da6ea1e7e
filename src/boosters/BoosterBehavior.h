#pragma once
// The base of the four booster behaviours: the selection state the booster bar draws from, and
// the protocol through which the controller selects, applies and deselects a booster. The
// screen effects of a selection (the guide popup, the main canvas order, the back stack) go
// through BoosterScreenHooks so the behaviours run without the booster popups.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "src/boosters/BoosterSettings.h"

namespace KelvadoPuzzle {

class BlockController;

// The booster guide popup a selection opens, registered on the App by the game scene's
// set-up (the popups sit above the behaviours).
class IBoosterGuide {
public:
    virtual ~IBoosterGuide() = default;
    virtual void ShowGuidePopup(const std::shared_ptr<BoosterSettings>& settings) = 0;
};

struct BoosterScreenHooks {
    // Shows the booster guide popup with these settings, through the registered IBoosterGuide.
    static void ShowGuidePopup(const std::shared_ptr<BoosterSettings>& settings);
    // Sorting order of the game's main UI canvas.
    static void SetMainCanvasOrder(int order);
    // Removes the most recent page of the back-navigation stack (closes the guide popup).
    static void RemoveRecentScreen();
};

class BoosterBehavior : public engine::Component {
public:
    engine::Event<bool> SelectStateChanged;

    const std::shared_ptr<BoosterSettings>& Settings() const { return _settings; }
    bool IsBusy() const { return _isBusy; }
    void SetIsBusy(bool value) { _isBusy = value; }
    bool IsSelectable() const { return _isSelectable; }
    void SetIsSelectable(bool value) {
        _isSelectable = value;
        _isDirty = true;
    }
    bool IsDirty() const { return _isDirty; }

    virtual bool IsSelected() const { return _isSelected; }
    virtual void SetIsSelected(bool value) {
        _isSelected = value;
        SelectStateChanged.Raise(value);
    }
    virtual void Init() = 0;
    virtual bool Activate() = 0;
    // Performs the booster on the tapped box, or on none when applied from its popup; true when
    // the use took effect.
    virtual bool ApplyToElement(BlockController* clickableObject) = 0;
    virtual void OnSelected();
    virtual void OnDeselected(bool skipStackRemoval);
    // False hides the booster's button for the whole level.
    virtual bool IsActive() const { return true; }
    virtual void ResetBehavior() {}

    void InitialiseSettings(std::shared_ptr<BoosterSettings> settings) { _settings = std::move(settings); }
    void OnRedrawn() { _isDirty = false; }

protected:
    std::shared_ptr<BoosterSettings> _settings;
    bool _isBusy = false;
    bool _isSelectable = true;
    bool _isSelected = false;
    bool _isDirty = true;
};

// Takes back the newest moves, one per tap, for one booster per selection.
class BoosterUndoBehavior : public BoosterBehavior {
public:
    void Init() override;
    bool Activate() override { return true; }
    bool ApplyToElement(BlockController* clickableObject) override;
    void OnSelected() override;
    void OnDeselected(bool skipStackRemoval) override;
    void OnMoveChange();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ScopedConnection _moveChange;
};

// Registered and charged like the others, but has no effect on the board and no bar button.
class BoosterAddboxBehavior : public BoosterBehavior {
public:
    void Init() override {}
    bool Activate() override { return true; }
    bool ApplyToElement(BlockController*) override { return true; }
    bool IsActive() const override { return false; }
};

// Regroups the tapped box's blocks into one run per colour.
class BoosterShuffleBehavior : public BoosterBehavior {
public:
    void Init() override {}
    bool Activate() override { return true; }
    bool ApplyToElement(BlockController* clickableObject) override;
    void OnSelected() override;
    void OnDeselected(bool skipStackRemoval) override;
};

// Turns every block of one colour into another, preferably one still on the board.
class BoosterRecolorBehavior : public BoosterBehavior {
public:
    void Init() override {}
    bool Activate() override { return true; }
    bool ApplyToElement(BlockController* clickableObject) override;
    // Every locked box's objectives of the old colour become the new colour.
    static void UpdateLockedObjectives(int oldColor, int newColor);
    void StartRecolorBooster(int oldColorIndex, int newColorIndex);
};

// A new behaviour component of the booster type on the object.
BoosterBehavior& AddBoosterBehavior(engine::GameObject& object, BoosterType type);

}  // namespace KelvadoPuzzle
