/*
 * Previews the goals of the current level and starts it. OnPageResume hides the rows, attaches a
 * listener and asks LevelManager to open the level; the goal event then fills the rows through
 * UpdatePopupUI. PlayLevel checks for a life and takes it before it sets the level-screen flag, or
 * sends a player with none to the lives popup.
 */
#include "src/shell/pages/LevelPlayPopup.h"

#include <string>

#include "engine/core/App.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/ui/ILives.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void LevelPlayPopup::Init() {
    if (onBackButton) onBackButton->onClick.SetListener("LevelPlayPopup.Back", [this] { BackgroundClick(); });
    if (onCloseButton) onCloseButton->onClick.SetListener("LevelPlayPopup.Close", [this] { BackClick(); });
    if (playLevel) playLevel->onClick.SetListener("LevelPlayPopup.Play", [this] { PlayLevel(); });
    CoreExtensions::AddScaler(onCloseButton.Get(), ButtonShape::Round);
    CoreExtensions::AddScaler(playLevel.Get(), ButtonShape::Rectangle);
}

void LevelPlayPopup::OnPageResume() {
    if (headerText) headerText->SetText("Level " + std::to_string(GameManager::LevelIndex()));
    // UpdatePopupUI only ever switches rows on, so a goal of the level previewed before would stay
    // visible without this reset.
    for (auto* row : {&blockObject, &lockObject, &invisibleObject})
        if (*row) (*row)->SetActive(false);
    // Loading the goals also tells the level screen's top bar which counters to show.
    _goalLoaded.Disconnect();
    // Subscribed before OpenLevelPlay, so that goals announced during that call are not missed.
    _goalLoaded = LevelManager::OnLevelGoalLoaded.Subscribe(*this, [this] { UpdatePopupUI(); });
    LevelManager::OpenLevelPlay();
}

void LevelPlayPopup::UpdatePopupUI() {
    // Makes the listener serve once per resume; later goal loads leave the popup as it is.
    _goalLoaded.Disconnect();
    auto showRow = [](engine::Ref<engine::GameObject>& row, engine::Ref<engine::Text>& text, int count) {
        if (count <= 0) return;
        if (row) row->SetActive(true);
        if (text) text->SetText(std::to_string(count));
    };
    showRow(blockObject, blockScoreText, GameManager::BlockGoalScore());
    showRow(lockObject, lockScoreText, GameManager::LockGoalScore());
    showRow(invisibleObject, invisibleScoreText, GameManager::InvisibleGoalScore());
}

// Covers a popup disabled before its goals arrive, so that a late event does not fill it.
void LevelPlayPopup::OnDisable() { _goalLoaded.Disconnect(); }

void LevelPlayPopup::PlayLevel() {
    AudioManager::Play("touch");
    ILives* lives = engine::UseService<ILives>();
    if (lives && !lives->HasLives()) {
        UIController::HidePage<LevelPlayPopup>([] { UIController::ShowPageByClassName("NoMoreLivesPopup"); });
        return;
    }
    // Reached with at least one life or with no lives service; in the second case the level starts
    // and nothing is taken.
    if (lives) lives->TakeLife();
    GameManager::SetIsLevelScreen(true);
}

}  // namespace KelvadoPuzzle
