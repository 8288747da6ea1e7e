/*
 * Places and animates the arrows, texts and backdrop that tutorials show over the game. The box
 * calls reset everything first, turn the box's edge into canvas coordinates through BoxAnchor, and
 * stack arrow and text outwards from there. The booster call works in the arrow's parent space and
 * uses the boxed message instead. Each arrow has its own tween, which must be killed before the
 * arrow is moved or hidden.
 */
#include "src/tutorials/TutorialOverlayPopup.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/world/SpriteRenderer.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/GameManager.h"

namespace KelvadoPuzzle {
namespace {

constexpr float kBobDistance = 40;
constexpr float kBobDuration = 0.5f;
constexpr float kTextGap = 10;
constexpr float kMessageAboveBox = 150;
constexpr float kBoosterArrowGap = 50;

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Prefers the box's own sprite, then the first sprite found in the target or its children. With
// neither it returns 0, and the anchor falls on the target's position instead of its edge.
float HalfHeight(engine::GameObject& target) {
    engine::SpriteRenderer* sprite = nullptr;
    if (auto* box = target.GetComponent<BlockController>()) sprite = box->BoxSprite();
    if (!sprite) sprite = target.GetComponentInChildren<engine::SpriteRenderer>();
    return sprite ? sprite->bounds().size.y * 0.5f : 0.0f;
}

}  // namespace

void TutorialOverlayPopup::ResetAllObjects() {
    // The bobs loop without end, so hiding the arrows alone would leave their tweens running.
    KillAnimation();
    SetShown(arrowUp ? &arrowUp->gameObject() : nullptr, false);
    SetShown(arrowDown ? &arrowDown->gameObject() : nullptr, false);
    SetShown(textMessage ? &textMessage->gameObject() : nullptr, false);
    SetShown(messageBox.Get(), false);
    ShowBackdrop(false);
}

void TutorialOverlayPopup::ShowBackdrop(bool shown) {
    SetShown(backImage.Get(), shown);
    SetShown(tapBlocker.Get(), shown);
}

void TutorialOverlayPopup::KillAnimation() {
    _arrowUpTween.Kill();
    _arrowDownTween.Kill();
}

void TutorialOverlayPopup::ActivateArrow(engine::RectTransform* arrow, engine::Vec3 localPosition, int multiplier) {
    if (!arrow) {
        engine::Log::Error("Arrow Transform is null!");
        return;
    }
    // The tween is chosen by comparing with arrowUp; an arrow that is not arrowUp uses the
    // down-arrow's slot.
    engine::Tween& tween = arrow == arrowUp.Get() ? _arrowUpTween : _arrowDownTween;
    // The old bob has to stop first, or two tweens would drive the same y.
    tween.Kill();
    arrow->gameObject().SetActive(true);
    arrow->SetLocalPosition(localPosition);
    // From y 100, multiplier 1 bobs down to 60 and -1 bobs up to 140, half a second each way.
    tween = engine::Tween::LocalMoveY(engine::Ref<engine::Transform>(arrow), localPosition.y - kBobDistance * multiplier,
                                      kBobDuration)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::InOutSine);
}

void TutorialOverlayPopup::ActiveTextMessage(engine::Vec3 localPosition, const std::string& message) {
    if (!textMessage) return;
    textMessage->gameObject().SetActive(true);
    textMessage->transform().SetLocalPosition(localPosition);
    textMessage->SetText(message);
}

float TutorialOverlayPopup::ArrowReach() const {
    // Both arrows are placed by the down-arrow's height and pivot.
    return arrowDown ? arrowDown->rect().height * arrowDown->pivot().y : 0.0f;
}

// The edge is found in world space, projected to the screen and then mapped into the canvas
// rectangle. For a target at y 2 with half height 1.5, m = 1 starts from 3.5 and m = -1 from 0.5.
engine::Vec2 TutorialOverlayPopup::BoxAnchor(engine::GameObject& target, int m) const {
    engine::Vec3 world = target.transform().position();
    world.y += static_cast<float>(m) * HalfHeight(target);
    GameManager* gm = GameManager::Instance.Get();
    engine::Canvas* canvas = gm ? gm->MainCanvas() : nullptr;
    auto* canvasRect = canvas ? canvas->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // Without a canvas there is nothing to convert into, so the world coordinates are returned as
    // they are.
    if (!canvasRect) return {world.x, world.y};
    engine::Vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(*canvasRect, world);
    engine::Vec2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, local);
    return local;
}

void TutorialOverlayPopup::ActiveFirstTutorial(engine::GameObject& target, const std::string& message, int yDirection) {
    ResetAllObjects();
    ShowBackdrop(true);
    bool below = yDirection == 1;
    engine::RectTransform* arrow = below ? arrowUp.Get() : arrowDown.Get();
    // m is the direction away from the box. It also goes to ActivateArrow, whose bob runs against
    // it, so the arrow moves towards the box from either side.
    int m = below ? -1 : 1;
    engine::Vec2 anchor = BoxAnchor(target, m);
    float arrowY = anchor.y + static_cast<float>(m) * ArrowReach();
    ActivateArrow(arrow, {anchor.x, arrowY, 0}, m);
    // With the anchor at y 200 and a reach of 40, m = 1 puts the arrow at 240 and the text at 290;
    // m = -1 gives 160 and 110.
    float textY = arrowY + static_cast<float>(m) * (ArrowReach() + kTextGap);
    ActiveTextMessage({anchor.x, textY, 0}, message);
}

void TutorialOverlayPopup::ActiveFirstTutorialMessage(engine::GameObject& target, const std::string& message) {
    ResetAllObjects();
    ShowBackdrop(true);
    engine::Vec2 anchor = BoxAnchor(target, 1);
    ActiveTextMessage({anchor.x, anchor.y + kMessageAboveBox, 0}, message);
}

void TutorialOverlayPopup::ActiveBoosterTutorial(engine::Transform& target, const std::string& message) {
    ShowBackdrop(true);
    if (arrowDown) {
        engine::Transform* parent = arrowDown->parent();
        engine::Vec3 world = target.position();
        // A UI target is pointed at from its top edge, so the arrow stays clear of it.
        if (auto* rect = target.gameObject().GetComponent<engine::RectTransform>())
            world = rect->TransformPoint({rect->rect().center().x, rect->rect().yMax(), 0});
        // SetLocalPosition works in the parent's space, so the world point is converted; an arrow
        // without a parent uses it directly.
        engine::Vec3 local = parent ? parent->InverseTransformPoint(world) : world;
        // A local y of 300 with a reach of 40 starts the arrow at 390, and multiplier -1 bobs it
        // up to 430, away from the button.
        ActivateArrow(arrowDown.Get(), {local.x, local.y + ArrowReach() + kBoosterArrowGap, 0}, -1);
    } else {
        // The null arrow makes ActivateArrow log the error; the message below is still shown.
        ActivateArrow(nullptr, {}, -1);
    }
    SetShown(messageBox.Get(), true);
    if (messageBoxText) messageBoxText->SetText(message);
}

}  // namespace KelvadoPuzzle
