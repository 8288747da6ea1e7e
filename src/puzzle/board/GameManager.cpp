/*
 * Brings up the puzzle's services in a fixed order, then swaps the home and level pages whenever
 * ChangeScreen is raised. Awake clears the saved screen flag, OnEnable connects the handler and
 * picks palette 0, and Start raises the event once so the first page appears. ChangeScreen reads
 * the flag, sets the input mode to match and, on the level screen, runs the tutorial checks. The
 * instance and the box lists are static, so OnDestroy has to empty them.
 */
#include "src/puzzle/board/GameManager.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "src/progression/save/EventManager.h"
#include "src/progression/save/SaveDefaults.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/board/LevelTutorials.h"
#include "src/puzzle/level/BoardBoosters.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/level/GameShell.h"
#include "src/puzzle/level/PageFramework.h"

namespace KelvadoPuzzle {

BlockController* GameManager::BoxAt(int index) {
    if (index < 0 || index >= static_cast<int>(BlockControllers.size())) return nullptr;
    return BlockControllers[static_cast<std::size_t>(index)].Get();
}

void GameManager::Awake() {
    Instance = this;
    // The preference getters fall back to these values for keys that were never saved, so they are
    // set before the services below start.
    SaveDefaults::Set({gameSettings.levelIndex, gameSettings.coins, gameSettings.isSoundEnable,
                       gameSettings.isMusicEnable, gameSettings.isVibrateEnable});
    IPageFramework* pages = app().UseService<IPageFramework>();
    if (pages) pages->ClearRecentScreens();
    engine::TweenManager& tweens = engine::TweenManager::Of(app());
    tweens.SetSafeMode(true);
    tweens.SetCapacity(500, 100);
    // A session begins on the home screen even if the saved flag was true. The setter also raises
    // ChangeScreen; this object's own handler is connected in OnEnable, not here.
    SetIsLevelScreen(false);
    _levelManager = GetComponent<LevelManager>();

    IGameShell* shell = app().UseService<IGameShell>();
    if (shell) shell->CheckStoredPrefs();
    if (shell) shell->InitSkins();
    if (auto* boosters = app().UseService<IBoardBoosters>()) boosters->InitBoosters();
    if (_levelManager) _levelManager->Init();
    if (auto* tutorials = app().UseService<ILevelTutorials>(engine::WhenMissing::Ignore)) tutorials->Init();
    if (pages) pages->Init();
    if (shell) shell->InitPurchaseBridge();
    if (shell) shell->RegisterDevPanel();
}

void GameManager::OnEnable() {
    // The handler holds a Ref and tests it, so it does nothing once the manager is gone.
    engine::Ref<GameManager> self(this);
    _changeScreen = EventManager::ChangeScreen.Subscribe(*this, [self] { if (self) self->ChangeScreen(); });
    SetColorPalette(0);
}

void GameManager::OnDisable() { _changeScreen.Disconnect(); }

void GameManager::Start() {
    // Awake left the screen flag false, so this first raise takes the home branch of ChangeScreen.
    EventManager::ChangeScreen.Raise();
    if (auto* boosters = app().UseService<IBoardBoosters>()) boosters->SetRaycastBlocker(false);
}

void GameManager::Update() {
    engine::Input* input = app().GetService<engine::Input>();
    if (!input || !input->backPressedThisFrame()) return;
    BoardSound::Play("touch");
    if (IPageFramework* pages = engine::UseService<IPageFramework>()) pages->BackEvent();
}

void GameManager::OnDestroy() {
    engine::Tween::KillAll(false);
    if (IPageFramework* pages = engine::UseService<IPageFramework>()) pages->StopAllPageAnimations();
    // Static state is cleared only by the manager that is still published. If another one has
    // since taken over Instance, its box lists and mode stay untouched.
    if (Instance.Identity() == this) {
        Instance.Reset();
        BlockControllers.clear();
        BlockSortOrderList.clear();
        gameMode = GameMode::Pause;
    }
}

void GameManager::OnApplicationQuit() {
    engine::Tween::KillAll(false);
    engine::TweenManager::Of(app()).Clear();
}

// The page steps are chained through callbacks, so each page is shown or hidden after the one
// before it reports back. With 0 recent screens the home page is shown, then hidden, then the
// level page is shown; with 2 the recent entry is removed first. Other counts leave the pages as
// they are, but the mode and the tutorial check still apply. The check runs at once, without
// waiting for the page callbacks.
void GameManager::ChangeScreen() {
    IPageFramework* pages = engine::UseService<IPageFramework>();
    if (IsLevelScreen()) {
        SetGameMode(GameMode::Playing);
        if (pages) {
            int entries = pages->RecentScreenCount();
            if (entries == 0) {
                pages->ShowPage(PageId::HomePanel, [] {
                    if (IPageFramework* p = engine::UseService<IPageFramework>())
                        p->HidePage(PageId::HomePanel, [] {
                            if (IPageFramework* q = engine::UseService<IPageFramework>()) q->ShowPage(PageId::LevelPanel, {});
                        });
                });
            } else if (entries == 2) {
                pages->RemoveRecentlyScreen();
                pages->HidePage(PageId::HomePanel, [] {
                    if (IPageFramework* p = engine::UseService<IPageFramework>()) p->ShowPage(PageId::LevelPanel, {});
                });
            }
        }
        CheckTutorial();
        return;
    }
    SetGameMode(GameMode::Pause);
    if (pages) {
        pages->HidePage(PageId::LevelPanel, [] {
            if (IPageFramework* p = engine::UseService<IPageFramework>()) p->ShowPage(PageId::HomePanel, {});
        });
    }
}

void GameManager::SetColorPalette(int paletteID) {
    const ColorPalette* palette = paletteManager.GetPaletteByID(paletteID);
    // An unknown id keeps the palette that was active before.
    if (!palette) {
        engine::Log::Warning("Palette ID not found: {0}", paletteID);
        return;
    }
    currentColorPalette = *palette;
}

bool GameManager::IsInternetConnection() {
    // Can be called when no app exists; a missing app or application service counts as offline. It
    // reports whether a network is reachable, not whether a server answers.
    engine::App* app = engine::App::TryCurrent();
    engine::Application* application = app ? app->GetService<engine::Application>() : nullptr;
    return application && application->InternetReachability() != engine::NetworkReachability::NotReachable;
}

void GameManager::CheckTutorial() {
    int level = LevelIndex();
    // From level 3 on, the guided tutorial is skipped and only the challenge check below runs.
    if (level == 1 || level == 2) {
        if (auto* tutorials = engine::UseService<ILevelTutorials>(engine::WhenMissing::Ignore))
            tutorials->StartUnfinished(level == 1 ? TutorialID::FirstLevel : TutorialID::SecondLevel);
    }
    TryStartChallengeTutorial();
}

void GameManager::TryStartChallengeTutorial() {
    // Only the first entry of this level is announced: a second one would never be shown.
    if (const ChallengeTutorialData* entry = challengeTutorialDatabase.FirstAt(LevelIndex())) {
        ChallengeTutorialData announced = *entry;  // a handler may replace the database
        Unlocked.Raise(announced);
    }
}

}  // namespace KelvadoPuzzle
