/*
 * Drives the game's start-up, its switch between home and level pages, the back button and the
 * teardown. Awake prepares the services, OnEnable subscribes to the ChangeScreen event, and Start
 * raises that event to show the first page. ChangeScreen then picks the game mode and pages from
 * the level-screen flag. Other subsystems are reached through BoardHooks and PageFramework, either
 * of which may have nothing installed.
 */
#include "src/puzzle/level/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine//core/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "src/progression/save/EventManager.h"
#include "src/progression/save/SaveDefaults.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/level/BoardHooks.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/level/LevelManager.h"
#include "src/puzzle/level/PageFramework.h"

namespace KelvadoPuzzle {

BlockController* GameManager::BoxAt(int index) {
    // An index out of range gives nullptr, and so does a reference in the list that is empty, so
    // callers need only one check.
    if (index < 0 || index >= static_cast<int>(BlockControllers.size())) return nullptr;
    return BlockControllers[static_cast<std::size_t>(index)].Get();
}

void GameManager::Awake() {
    Instance = this;
    // The defaults are put in place before the checkStoredPrefs hook below runs.
    SaveDefaults::Set({gameSettings.levelIndex, gameSettings.coins, gameSettings.isSoundEnable,
                       gameSettings.isMusicEnable, gameSettings.isVibrateEnable});
    IPageFramework* pages = PageFramework::Current();
    if (pages) pages->ClearRecentScreens();
    engine::TweenManager& tweens = engine::TweenManager::Of(app());
    tweens.SetSafeMode(true);
    tweens.SetCapacity(500, 100);
    // Cleared before Start raises ChangeScreen, which reads this flag and so opens on the home
    // page.
    SetIsLevelScreen(false);
    _levelManager = GetComponent<LevelManager>();

    // The order matters when adding a step: the level manager is initialised after the boosters
    // and before the tutorials, and the pages only after those three.
    BoardHooks& hooks = BoardHooks::Of(app());
    CallHook(hooks.checkStoredPrefs);
    CallHook(hooks.initSkins);
    CallHook(hooks.initBoosters);
    if (_levelManager) _levelManager->Init();
    CallHook(hooks.initTutorials);
    if (pages) pages->Init();
    CallHook(hooks.initPurchaseBridge);
    CallHook(hooks.registerDevPanel);
}

void GameManager::OnEnable() {
    // The handler holds a checked reference instead of a bare `this`, so an event raised after the
    // manager is gone does nothing.
    engine::Ref<GameManager> self(this);
    _changeScreen = EventManager::ChangeScreen.Subscribe(*this, [self] { if (self) self->ChangeScreen(); });
    SetColorPalette(0);
}

void GameManager::OnDisable() { _changeScreen.Disconnect(); }

void GameManager::Start() {
    // Relies on OnEnable having subscribed already; this raise is what brings up the first page.
    EventManager::ChangeScreen.Raise();
    CallHook(BoardHooks::Of(app()).setBoosterRaycastBlocker, false);
}

void GameManager::Update() {
    engine::Input* input = app().GetService<engine::Input>();
    if (!input || !input->backPressedThisFrame()) return;
    BoardSound::Play("touch");
    if (IPageFramework* pages = PageFramework::Current()) pages->BackEvent();
}

void GameManager::OnDestroy() {
    engine::Tween::KillAll(false);
    if (IPageFramework* pages = PageFramework::Current()) pages->StopAllPageAnimations();
    // The shared state is cleared only by the manager that Instance still names. If a second
    // manager's Awake has replaced it, destroying the first leaves the new one's boxes and mode
    // alone.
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

void GameManager::ChangeScreen() {
    IPageFramework* pages = PageFramework::Current();
    if (IsLevelScreen()) {
        // Set before any page work, so the mode changes even without a page framework.
        SetGameMode(GameMode::Playing);
        if (pages) {
            // The recent-screen count selects the route to the level page. With 0 entries the home
            // page is shown, then hidden, then the level page shown; with 2, one entry is removed
            // and home is hidden first. Other counts change no page, but the tutorial check still
            // runs.
            int entries = pages->RecentScreenCount();
            if (entries == 0) {
                pages->ShowPage(PageId::HomePanel, [] {
                    // Each callback fetches the framework again instead of capturing `pages`,
                    // since the pointer may no longer be valid when the callback runs.
                    if (IPageFramework* p = PageFramework::Current())
                        p->HidePage(PageId::HomePanel, [] {
                            if (IPageFramework* q = PageFramework::Current()) q->ShowPage(PageId::LevelPanel, {});
                        });
                });
            } else if (entries == 2) {
                pages->RemoveRecentlyScreen();
                pages->HidePage(PageId::HomePanel, [] {
                    if (IPageFramework* p = PageFramework::Current()) p->ShowPage(PageId::LevelPanel, {});
                });
            }
        }
        CheckTutorial();
        return;
    }
    // Leaving a level runs the other way: the mode is paused first, and home is requested from the
    // callback of hiding the level page.
    SetGameMode(GameMode::Pause);
    if (pages) {
        pages->HidePage(PageId::LevelPanel, [] {
            if (IPageFramework* p = PageFramework::Current()) p->ShowPage(PageId::HomePanel, {});
        });
    }
}

void GameManager::SetColorPalette(int paletteID) {
    const ColorPalette* palette = paletteManager.GetPaletteByID(paletteID);
    // An unknown ID leaves the current palette in use.
    if (!palette) {
        engine::Log::Warning("Palette ID not found: {0}", paletteID);
        return;
    }
    // A copy, so later changes to the manager's palette do not reach it.
    currentColorPalette = *palette;
}

bool GameManager::IsInternetConnection() {
    engine::App* app = engine::App::TryCurrent();
    engine::Application* application = app ? app->GetService<engine::Application>() : nullptr;
    // Without an App or its Application service the answer is false, the same as being offline.
    return application && application->InternetReachability() != engine::NetworkReachability::NotReachable;
}

void GameManager::CheckTutorial() { CallHook(BoardHooks::Current().checkTutorial); }

}  // namespace KelvadoPuzzle
