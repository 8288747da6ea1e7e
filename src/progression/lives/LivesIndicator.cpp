/*
 * Paints the lives box from a LivesStatus, either as infinite mode or as a count with a countdown.
 * While enabled it listens to StatusChanged. On enabling it also paints once from the current
 * status, since the event is raised only after a change.
 */
#include "src/progression/lives/LivesIndicator.h"

#include <string>

#include "src/progression/lives/LivesSystem.h"

namespace KelvadoPuzzle {

void LivesIndicator::OnEnable() {
    _statusChanged = LivesSystem::StatusChanged.Subscribe(*this, [this](const LivesStatus& s) { OnStatusChanged(s); });
    if (!LivesSystem::IsInitialized()) return;
    // Restarts a timer that StopAllAnimation stopped; otherwise the box would show a time that
    // stands still.
    LivesSystem::ResumeTimers();
    OnStatusChanged(LivesSystem::Status());
}

void LivesIndicator::OnDisable() { _statusChanged.Disconnect(); }

void LivesIndicator::OnStatusChanged(const LivesStatus& status) {
    auto setActive = [](const engine::Ref<engine::GameObject>& object, bool on) {
        if (object) object->SetActive(on);
    };
    if (status.InfiniteMode) {
        setActive(infiniteSymbol, true);
        if (livesText) livesText->gameObject().SetActive(false);
        if (livesTimer) livesTimer->SetText(LivesSystem::GetFormatedTime(status.InfiniteModeTime));
        setActive(addLivesIcon, false);
        return;
    }
    setActive(infiniteSymbol, false);
    if (livesText) {
        livesText->gameObject().SetActive(true);
        livesText->SetResizeTextForBestFit(true);
        livesText->SetText(std::to_string(status.LivesCount));
    }
    if (status.NewLifeTimerEnabled) {
        // NewLifeTime is negative while counting down; the formatter drops the sign, so -90
        // seconds shows as 01:30.
        if (livesTimer) livesTimer->SetText(LivesSystem::GetFormatedTime(status.NewLifeTime));
        setActive(addLivesIcon, true);
    } else {
        if (livesTimer) livesTimer->SetText(LivesSystem::TEXT_FULL);
        setActive(addLivesIcon, false);
    }
}

}  // namespace KelvadoPuzzle
