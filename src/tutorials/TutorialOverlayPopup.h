#pragma once
// The overlay the tutorials draw over the game: a dimming backdrop that swallows taps on the
// interface below it, a bobbing arrow above or below a box or above a booster button, a free
// text beside the arrow, and a boxed message for the booster tutorials.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace KelvadoPuzzle {

class TutorialOverlayPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> backImage;
    // Shown with the backdrop: swallows taps on every interface element that sorts below the
    // raised booster button and the dialogs (the booster bar, the level settings), whatever
    // order the main canvas is given meanwhile.
    engine::Ref<engine::GameObject> tapBlocker;
    engine::Ref<engine::RectTransform> arrowUp;
    engine::Ref<engine::RectTransform> arrowDown;
    engine::Ref<engine::Text> textMessage;
    engine::Ref<engine::GameObject> messageBox;
    engine::Ref<engine::Text> messageBoxText;

    void Init() { ResetAllObjects(); }
    void ResetAllObjects();
    void KillAnimation();
    // Shows the arrow at the local position and bobs it 40 units towards -multiplier.
    void ActivateArrow(engine::RectTransform* arrow, engine::Vec3 localPosition, int multiplier);
    void ActiveTextMessage(engine::Vec3 localPosition, const std::string& message);
    // The pointer at a box: yDirection 1 puts an up-arrow and the text below the box, any
    // other value a down-arrow and the text above it.
    void ActiveFirstTutorial(engine::GameObject& target, const std::string& message, int yDirection);
    // The text alone, 150 units above the box's top edge.
    void ActiveFirstTutorialMessage(engine::GameObject& target, const std::string& message);
    // A down-arrow above a booster button (its top edge, for a UI element) and the boxed message.
    void ActiveBoosterTutorial(engine::Transform& target, const std::string& message);

private:
    void ShowBackdrop(bool shown);
    // The box's edge (m = +1 top, -1 bottom) in the main canvas's local space.
    engine::Vec2 BoxAnchor(engine::GameObject& target, int m) const;
    float ArrowReach() const;

    engine::Tween _arrowUpTween;
    engine::Tween _arrowDownTween;
};

}  // namespace KelvadoPuzzle
