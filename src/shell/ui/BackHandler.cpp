/*
 * Turns back presses into page changes by working on one static list whose last entry is the
 * topmost page. BackEvent first settles the cases that have their own rule and leaves the rest to
 * RemoveRecentlyScreen, which takes off the last entry, closes it and passes the entry below to
 * ShowLastToSecond. Pages are shown and hidden through UIController, which adds a newly shown page
 * to this list again.
 */
#include "src/shell/ui/BackHandler.h"

#include "engine/core/App.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/ui/IBoosterScreen.h"
#include "src/shell/ui/IGameMode.h"
#include "src/shell/ui/ILives.h"
#include "src/shell/ui/ITutorialState.h"
#include "src/shell/ui/ScreenState.h"
#include "src/shell/ui/SuccessErrorPopup.h"
#include "src/shell/ui/UIController.h"

// The rules name the level flow pages by class, so the framework does not depend on the pages
// built on it.

namespace KelvadoPuzzle {

std::vector<RecentlyAddedScreen> BackHandler::RecentScreen;

namespace {

bool IsMainPanelName(const std::string& name) {
    return name == ScreenState::HomePanel || name == ScreenState::CollectionPanel || name == ScreenState::ShopPanel;
}

}  // namespace

void BackHandler::ClearRecentScreens() { RecentScreen.clear(); }

void BackHandler::PruneInvalidRecentScreens() {
    // Walks backwards, so erasing an entry does not shift the ones still to be checked.
    for (std::size_t i = RecentScreen.size(); i-- > 0;)
        if (!RecentScreen[i].screenObject) RecentScreen.erase(RecentScreen.begin() + static_cast<std::ptrdiff_t>(i));
}

std::vector<std::string> BackHandler::Names() {
    std::vector<std::string> names;
    for (const auto& entry : RecentScreen) names.push_back(entry.name);
    return names;
}

// Keeps one entry per name, the latest: adding LevelPanel to HomePanel, LevelPanel, QuitLevelPopup
// gives HomePanel, QuitLevelPopup, LevelPanel. A null page marks a plain object, which is later
// switched with SetActive instead of through UIController.
void BackHandler::AddRecentlyScreen(const std::string& name, UIPage* page, engine::GameObject* screenObject) {
    // A main panel is always the bottom entry.
    if (IsMainPanelName(name)) RecentScreen.clear();
    std::erase_if(RecentScreen, [&](const RecentlyAddedScreen& e) { return e.name == name; });
    RecentScreen.push_back({name, engine::Ref<engine::GameObject>(screenObject), engine::Ref<UIPage>(page)});
}

void BackHandler::BackEvent() {
    const IGameMode* gameMode = engine::UseService<IGameMode>();
    if ((gameMode && gameMode->IsWinning()) || TutorialActive()) return;

    // A toast closes on back even above a dialog that is otherwise protected.
    if (!UIController::IsPageDisplayed<SuccessErrorPopup>()) {
        for (const char* protectedPage : {"OutOfMovesPopup", "LevelCompletePanel", "UnlockBoosterPopup", "LoadingPopup"})
            if (UIController::IsPageDisplayedByClassName(protectedPage)) return;
        if (UIController::IsPageDisplayedByClassName("ContinueOnFailedPopup")) {
            // The callback takes the place of reshowing the page below, so LevelFailedPopup
            // follows once the hide has finished.
            RemoveRecentlyScreen([] { UIController::ShowPageByClassName("LevelFailedPopup"); });
            return;
        }
        if (UIPage* guide = UIController::GetPageByClassName("BoosterGuidePopUp"); guide && guide->IsPageDisplayed()) {
            guide->OnBackground();
            return;
        }
        if (UIController::IsPageDisplayedByClassName("LevelFailedPopup")) {
            UIController::HidePageByClassName("LevelFailedPopup");
            UIController::HidePageByClassName("LevelPanel");
            GameManager::SetIsLevelScreen(false);
            return;
        }
    }
    RemoveRecentlyScreen();
}

// With fewer than two entries, or with LevelPanel on top, onPageClosed is not called.
void BackHandler::RemoveRecentlyScreen(std::function<void()> onPageClosed) {
    PruneInvalidRecentScreens();
    const std::size_t n = RecentScreen.size();
    if (n >= 2) {
        // The entry stays on the list, so LevelPanel still lies below QuitLevelPopup when that
        // page is added on being shown.
        if (RecentScreen.back().name == ScreenState::LevelPanel) {
            UIController::ShowPageByClassName("QuitLevelPopup");
            return;
        }
        // Copies, because pop_back and the show calls further down change the list.
        RecentlyAddedScreen top = RecentScreen.back();
        RecentScreen.pop_back();
        RecentlyAddedScreen below = RecentScreen.back();
        if (!top.screenObject) {
            if (onPageClosed) onPageClosed();
            else ShowLastToSecond(below);
            return;
        }
        if (top.page) {
            std::function<void()> completion;
            if (onPageClosed) completion = onPageClosed;
            // An object that is not a registered page has no hide to wait for, so the callback
            // runs at once.
            if (auto type = UIController::GetPageTypeFromObject(top.screenObject.Get()))
                UIController::HidePageByType(*type, completion);
            else if (completion) completion();
        } else {
            top.screenObject->SetActive(false);
        }
        if (!onPageClosed) ShowLastToSecond(below);
        return;
    }
    // A single entry is left on the list; if it is not a main panel, the press does nothing.
    if (n == 1 && IsMainPanelName(RecentScreen.front().name)) UIController::ShowPageByClassName("QuitGamePopup");
}

void BackHandler::ShowLastToSecond(const RecentlyAddedScreen& entry) {
    PruneInvalidRecentScreens();
    if (!entry.screenObject) return;
    if (entry.page) {
        ILives* lives = engine::UseService<ILives>();
        // An offer that no longer applies is passed over. From HomePanel, NoMoreLivesPopup and a
        // closed page on top, the popup is now the last entry, so RemoveRecentlyScreen takes it
        // off and goes on to HomePanel. A missing lives service counts as full lives.
        if (entry.name == ScreenState::NoMoreLivesPopup && (!lives || lives->LivesFullOrInfinite())) {
            RemoveRecentlyScreen();
            return;
        }
        if (auto type = UIController::GetPageTypeFromObject(entry.screenObject.Get()))
            UIController::ShowPageByType(*type);
        return;
    }
    entry.screenObject->SetActive(true);
}

// Without a LevelPanel entry this empties the whole list. The hides get no callback, so
// onAllClosed does not wait for their animations to end.
void BackHandler::RemoveAllAboveLevelPanel(std::function<void()> onAllClosed) {
    PruneInvalidRecentScreens();
    while (!RecentScreen.empty() && RecentScreen.back().name != ScreenState::LevelPanel) {
        RecentlyAddedScreen entry = RecentScreen.back();
        RecentScreen.pop_back();
        if (!entry.screenObject) continue;
        if (entry.page) {
            if (auto type = UIController::GetPageTypeFromObject(entry.screenObject.Get()))
                UIController::HidePageByType(*type);
        } else {
            entry.screenObject->SetActive(false);
        }
    }
    if (IBoosterScreen* boosters = engine::UseService<IBoosterScreen>()) boosters->DeselectBooster();
    if (onAllClosed) onAllClosed();
}

}  // namespace KelvadoPuzzle
