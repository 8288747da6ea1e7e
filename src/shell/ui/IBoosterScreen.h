#pragma once
// What the screens need from the boosters of the game scene: the tap blocker of the fly-ins,
// leaving a booster selection, the booster bar sliding with the level screen, and the unlock
// offer on the home screen. Registered on the App by the game scene's set-up.

namespace KelvadoPuzzle {

class IBoosterScreen {
public:
    virtual ~IBoosterScreen() = default;
    virtual void SetRaycastBlocker(bool active) = 0;
    virtual void DeselectBooster() = 0;
    virtual void ShowBoosterBar(bool shown) = 0;
    // Boosters that unlock on the level reached, and the popup that offers them.
    virtual bool HasUnlockableBoosters() = 0;
    virtual void OpenUnlockBoosterPopup() = 0;
};

}  // namespace KelvadoPuzzle
