/*
 * Builds a row of booster buttons from BoosterController::ActiveBoosters and keeps them in step
 * with their boosters. Initialise comes first, since the list it fills feeds redraw, layout and
 * lookups. OnLevelStarted then switches the buttons on or off and lays out the row afterwards,
 * because the layout counts active buttons. Between levels' starts, Update redraws the buttons
 * whose booster is dirty. The slides in and out share one tween, so starting one ends the other.
 */
#include "src/boosters/ui/BoosterUIController.h"

#include "engine/core/GameObject.h"
#include "src/boosters/ui/BoosterPopups.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void BoosterUIController::Init() {
    if (settingsButton) settingsButton->onClick.SetListener("Booster.Settings", [this] { OnSettingButton(); });
    CoreExtensions::AddScaler(settingsButton.Get(), ButtonShape::Round);
}

void BoosterUIController::Initialise(BoosterController& controller) {
    boosterController = &controller;
    // Old buttons go before the early return below, so a call without container or template leaves
    // an empty bar and not a stale one.
    for (auto& old : _uiBehaviors)
        if (old) engine::Destroy(old->gameObject());
    _uiBehaviors.clear();
    if (!containerTransform || !itemTemplate) return;
    for (auto& behavior : BoosterController::ActiveBoosters) {
        if (!behavior) continue;
        BoosterUIBehavior& item = itemTemplate(*containerTransform, *behavior->Settings());
        item.Initialise(*behavior);
        _uiBehaviors.emplace_back(&item);
    }
    // The settings object moves to the end only if it shares the container, which puts it after
    // the buttons just added.
    if (settingsObject && settingsObject->transform().parent() == containerTransform.Get())
        settingsObject->transform().SetAsLastSibling();
}

void BoosterUIController::Update() {
    for (auto& item : _uiBehaviors)
        if (item && item->Behavior() && item->Behavior()->IsDirty()) item->Redraw();
}

void BoosterUIController::Show() {
    if (!anim) return;
    _tween.Kill();
    // Placed off position at once, because the slide waits 0.2 before it moves; without this the
    // bar would stand at its old place during the delay.
    anim->SetAnchoredPosition({0, -250});
    _tween = engine::Tween::Value(-250, 0, 0.3f, [rect = anim](float y) {
                 if (rect) rect->SetAnchoredPosition({0, y});
             })
                 .SetDelay(0.2f)
                 .SetEase(engine::Ease::OutBack);
}

void BoosterUIController::Hide() {
    if (!anim) return;
    _tween.Kill();
    // Starts from the current height, so hiding in the middle of a slide in, say at -100, goes on
    // from there without a jump.
    float from = anim->anchoredPosition().y;
    _tween = engine::Tween::Value(from, -250, 0.3f, [rect = anim](float y) {
                 if (rect) rect->SetAnchoredPosition({0, y});
             }).SetEase(engine::Ease::InBack);
}

void BoosterUIController::LayoutButtons() {
    std::vector<engine::RectTransform*> shown;
    for (auto& item : _uiBehaviors)
        if (item && item->IsActive())
            if (auto* rect = engine::RectTransform::From(&item->transform())) shown.push_back(rect);
    // The first centre lies half the row's span left of 0: with a pitch of 210, three buttons
    // stand at -210, 0 and 210, two at -105 and 105. The inner condition keeps an empty row from
    // taking 1 off an unsigned 0, which would wrap to a huge number.
    float first = -0.5f * buttonPitch * static_cast<float>(shown.size() - (shown.empty() ? 0 : 1));
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->SetAnchoredPosition({first + buttonPitch * static_cast<float>(i), 0});
}

void BoosterUIController::RedrawPanels() {
    for (auto& item : _uiBehaviors)
        if (item) item->Redraw();
}

// Returns the first match in bar order, or null if no button has the type; callers must check.
BoosterUIBehavior* BoosterUIController::GetPanel(BoosterType type) const {
    for (auto& item : _uiBehaviors)
        if (item && item->Settings() && item->Settings()->type == type) return item.Get();
    return nullptr;
}

std::optional<engine::Vec3> BoosterUIController::PanelPosition(BoosterType type) {
    BoosterUIBehavior* panel = GetPanel(type);
    if (!panel) return std::nullopt;
    return panel->transform().position();
}

void BoosterUIController::OnLevelStarted() {
    for (auto& item : _uiBehaviors) {
        if (!item || !item->Behavior()) continue;
        if (item->Behavior()->IsActive()) item->Activate();
        else item->Disable();
    }
    LayoutButtons();
    // Comes last, when the buttons are already switched and placed for this level.
    if (BoosterController::Instance) BoosterController::Instance->ShowUnlockedTutorials();
}

void BoosterUIController::PlayClaimSpark(BoosterType type) {
    if (BoosterUIBehavior* panel = GetPanel(type)) panel->PlayClaimSpark();
}

// The boosters (bar order) whose buttons are active and whose unlock level is the current one.
std::vector<std::shared_ptr<BoosterSettings>> BoosterUIController::BoostersDueForUnlock() const {
    int level = GameManager::LevelIndex();
    std::vector<std::shared_ptr<BoosterSettings>> due;
    for (auto& item : _uiBehaviors) {
        if (!item || !item->Behavior() || !item->Settings()) continue;
        const auto& s = item->Settings();
        // The level must match exactly: a locked booster with unlock level 5 is due at level 5 but
        // not at 6. An unlock level of 0 is never due.
        if (item->Behavior()->IsActive() && s->unlockLevel != 0 && !s->IsUnlocked() && s->unlockLevel == level)
            due.push_back(s);
    }
    return due;
}

bool BoosterUIController::HasUnlockableBoosters() const { return !BoostersDueForUnlock().empty(); }

void BoosterUIController::UnlockBoosters() {
    std::vector<std::shared_ptr<BoosterSettings>> list = BoostersDueForUnlock();
    if (!list.empty()) UIController::ShowPage<UnlockBoosterPopup>(list);
}

// Works as a toggle: if the popup is already displayed, the press becomes a back event instead of
// a second opening.
void BoosterUIController::OnSettingButton() {
    AudioManager::Play("touch");
    // By class name: the settings popups sit above the boosters.
    if (UIController::IsPageDisplayedByClassName("LevelSettingPopup")) BackHandler::BackEvent();
    else UIController::ShowPageByClassName("LevelSettingPopup");
}

}  // namespace KelvadoPuzzle
