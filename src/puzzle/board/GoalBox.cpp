/*
 * Draws one objective as a coloured chip with a number, and swaps the number for a tick when it
 * reaches 0. SetData sets colour and count together, UpdateCount animates the number and hands
 * over to PlayCheckAnimation, and UpdateRecolorObjective changes the colour but leaves the count
 * alone.
 */
#include "src/puzzle/board/GoalBox.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "src/puzzle/board/ColorSymbols.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/level/BoardSound.h"

namespace KelvadoPuzzle {

void GoalBox::ShowColor(int colorIndex) {
    GameManager* gm = GameManager::Instance.Get();
    const ColorData* data = gm ? gm->CurrentColorPalette().Find(colorIndex) : nullptr;
    // Also reached when there is no game manager. The sprites shown before stay in place.
    if (!data) {
        engine::Log::Error("[GoalBox]: colour {0} is not in the active palette", colorIndex);
        return;
    }
    if (goalSprite) goalSprite->SetSprite(data->blockSprite);
    if (symbolSprite) {
        symbolSprite->SetSprite(ColorSymbols::SpriteOf(colorIndex));
        symbolSprite->gameObject().SetActive(ColorSymbols::Enabled());
    }
}

void GoalBox::SetData(const TotalObjective& obj) {
    index = obj.objective;
    ShowColor(obj.objective);
    if (goalText) {
        goalText->SetText(std::to_string(obj.count));
        goalText->gameObject().SetActive(true);
    }
    if (checkImage) checkImage->SetActive(false);
}

void GoalBox::UpdateCount(int newCount, std::function<void()> onCheckComplete) {
    float shown = 0;
    // Starts from the number on screen, so "5" with a new count of 3 runs from 5 to 3. Empty text
    // starts from 0.
    if (goalText && !goalText->text().empty()) shown = static_cast<float>(std::atoi(goalText->text().c_str()));
    engine::Ref<GoalBox> self(this);
    // Shared by all copies of the callback, so the tick plays once even if several steps report 0.
    auto checked = std::make_shared<bool>(false);
    engine::Tween::Value(shown, static_cast<float>(newCount), 0.3f, [self, checked, onCheckComplete](float value) {
        if (!self) return;
        if (self->goalText) self->goalText->SetText(std::to_string(static_cast<int>(value)));
        // The text is cut to a whole number and already reads 0 at 0.6; the tick waits for exactly
        // 0.
        if (value == 0.0f && !*checked) {
            *checked = true;
            self->PlayCheckAnimation(onCheckComplete);
        }
    }).SetTarget(*this);
}

void GoalBox::PlayCheckAnimation(std::function<void()> onComplete) {
    BoardSound::Play("checkAnim");
    if (goalText) goalText->gameObject().SetActive(false);
    if (!checkImage) {
        if (onComplete) onComplete();
        return;
    }
    checkImage->SetActive(true);
    engine::Transform& t = checkImage->transform();
    // Read before the scale is set to 2, as it is the size the tick shrinks back to.
    engine::Vec3 own = t.localScale();
    t.SetLocalScale(2.0f);
    engine::Tween::Scale(&t, own, 0.2f).SetEase(engine::Ease::InCubic).OnComplete([onComplete] {
        if (onComplete) onComplete();
    });
}

void GoalBox::UpdateRecolorObjective(int newIndex) {
    index = newIndex;
    ShowColor(newIndex);
}

}  // namespace KelvadoPuzzle
