#pragma once
// The game as `kelvado-puzzle --headless` starts it (platform services on a fresh data
// directory, the offscreen renderer, the silent audio backend with the default clips, the
// game's scenes), stepped with a fixed frame time, every frame timed on the steady clock.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/CanvasDrawing.h"
#include "src/account/ViewManager.h"
#include "src/online/LogRedaction.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/scenes/GameScenes.h"
#include "src/shell/core/CoroutineRunner.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/UIController.h"

namespace bench_startup {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `measure` in a forked child, so that every run starts as cold as a new process (the
// caches of a process are empty, its first level list still unparsed); its figures come back
// through a pipe. Empty when the child failed.
template <std::size_t N>
bool MeasureInChild(const std::function<std::array<double, N>()>& measure, std::array<double, N>& figures) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(fds[0]);
        std::array<double, N> result = measure();
        const bool sent = ::write(fds[1], result.data(), sizeof result) == static_cast<ssize_t>(sizeof result);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    const bool read = ::read(fds[0], figures.data(), sizeof figures) == static_cast<ssize_t>(sizeof figures);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The process-wide state of the shell, as a new process has it.
inline void ResetShellState() {
    KelvadoPuzzle::UIController::ClearRegistry();
    KelvadoPuzzle::BackHandler::ClearRecentScreens();
    KelvadoPuzzle::EventManager::ClearAll();
    KelvadoPuzzle::GameManager::SetGameMode(KelvadoPuzzle::GameMode::Pause);
    Kelvado::OnlineSdk::ViewManager::ClearInfo();
    KelvadoPuzzle::CoroutineRunner::ResetForNewApp();
    KelvadoPuzzle::LivesSystem::Reset();
    KelvadoPuzzle::CoinManager::Reset();
}

class HeadlessGame {
public:
    static constexpr float Dt = 0.02f;  // the replay tests' frame time
    static constexpr int kWidth = 540, kHeight = 960;
    // Far less than a 60 Hz frame leaves idle; enough for the workers to keep up.
    static constexpr std::chrono::milliseconds kIdleBetweenFrames{2};

    // Times its own set-up as the first "frame": everything main() does before the loop.
    HeadlessGame() {
        ResetShellState();
        std::string pattern = std::filesystem::temp_directory_path().string() + "/kelvado-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        engine::Log::SetStderrEnabled(false);
        const Clock::time_point start = Clock::now();
        app.SetScreenSize(kWidth, kHeight);
        engine::PlatformSetup setup;
        setup.dataDir = root + "/data";
        setup.resourcesRoot = std::string(KELVADO_SOURCE_DIR) + "/assets/Resources";
        setup.logRedactor = std::make_shared<Kelvado::OnlineSdk::LogLineRedactor>();
        engine::InstallPlatformServices(app, setup);
        renderer = std::make_unique<engine::SoftwareRenderer>(kWidth, kHeight);
        engine::Input::For(app);
        sceneRenderer = std::make_unique<engine::SceneRenderer>(app, *renderer, engine::SceneRenderer::Schedule::OnDemand);
        canvases = engine::ConnectCanvases(app, *sceneRenderer);
        auto audio = std::make_shared<engine::AudioSystem>(std::make_unique<engine::SilentAudioBackend>());
        audio->LoadDefaultClips();
        app.SetService(audio);
        audioUpdate = app.AddHook(engine::FramePhase::Tweens, [audio] { audio->Update(); });
        KelvadoPuzzle::RegisterGameScenes(app);
        app.LoadScene(0);
        setupMs = MsSince(start);
    }
    ~HeadlessGame() {
        app.Quit();
        app.Shutdown();
        ResetShellState();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // One frame; returns its main-thread time in milliseconds. Then the thread sleeps a while,
    // as the game's loop does between frames, so that workers get the core (the figures are
    // taken pinned to one core); the sleep is not in the frame's time.
    template <class BeforeFrame>
    double Step(BeforeFrame&& beforeFrame) {
        const Clock::time_point start = Clock::now();
        beforeFrame();
        app.Step(Dt);
        const double ms = MsSince(start);
        std::this_thread::sleep_for(kIdleBetweenFrames);
        return ms;
    }
    double Step() {
        return Step([] {});
    }
    double realtime() { return app.time().realtimeSinceStartup(); }

    std::string root;
    engine::App app;
    std::unique_ptr<engine::SoftwareRenderer> renderer;
    std::unique_ptr<engine::SceneRenderer> sceneRenderer;
    engine::ScopedConnection canvases, audioUpdate;
    double setupMs = 0;
};

}  // namespace bench_startup
