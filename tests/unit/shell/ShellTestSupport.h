#pragma once
// An App with the platform services on a fresh data directory (preferences in memory, the
// packaged resources of the source tree) and the board's game mode as the pages' IGameMode,
// and the process-wide state of the shell reset, for tests that step frames with a fixed
// frame time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "src/account/ViewManager.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/scenes/ShellSeams.h"
#include "src/shell/core/CoroutineRunner.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle::testing {

struct ShellApp {
    static constexpr float Dt = 0.02f;

    std::string root;
    engine::App app;

    ShellApp() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/kelvado-shell-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        engine::Log::SetStderrEnabled(false);
        app.SetScreenSize(540, 960);
        engine::PlatformSetup setup;
        setup.dataDir = root + "/data";
        setup.inMemoryPrefs = true;
        setup.resourcesRoot = std::string(KELVADO_SOURCE_DIR) + "/assets/Resources";
        setup.logToFile = false;
        engine::InstallPlatformServices(app, setup);
        app.SetService<IGameMode>(std::make_shared<BoardGameMode>());
        ResetShellState();
    }
    ~ShellApp() {
        app.Quit();
        app.Shutdown();
        ResetShellState();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static void ResetShellState() {
        UIController::ClearRegistry();
        BackHandler::ClearRecentScreens();
        EventManager::ClearAll();
        GameManager::SetGameMode(GameMode::Pause);
        Kelvado::OnlineSdk::ViewManager::ClearInfo();
        CoroutineRunner::ResetForNewApp();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(Dt);
    }
    // Steps until `seconds` of real time have passed since start-up.
    void StepUntil(double seconds) {
        while (app.time().realtimeSinceStartup() + 1e-6 < seconds) app.Step(Dt);
    }
};

}  // namespace KelvadoPuzzle::testing
