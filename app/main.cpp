// kelvado-puzzle: the desktop game. Reads the command line, sets up the engine's services (the
// window or the offscreen renderer, input, audio, the platform services), registers the game's
// scenes and runs the frame loop until the game quits or the frame budget is spent.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "app/Automation.h"
#include "app/DesktopStandIns.h"
#include "app/FrameClock.h"
#include "app/Options.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/IoError.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/ui/CanvasDrawing.h"
#include "engine/ui/demo/UiDemoScene.h"
#include "src/online/LogRedaction.h"
#include "src/scenes/GameScenes.h"
#include "src/shell/startup/QuitFrames.h"
#if KELVADO_DEV_HOST
#include "desktop/store/SandboxActivity.h"
#include "engine/platform/DataDirectory.h"
#endif

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void OnSignal(int) { gInterrupted = 1; }

constexpr int kScreenWidth = 540, kScreenHeight = 960;

std::unique_ptr<engine::AudioBackend> OpenAudio(bool headless) {
    if (!headless) {
        engine::Result<std::unique_ptr<engine::AudioBackend>> backend = engine::OpenSdlMixerBackend();
        if (backend) return std::move(backend).value();
        engine::Log::Warning("No audio device ({0}); the game plays silently.", backend.error());
    }
    return std::make_unique<engine::SilentAudioBackend>();
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = kelvado_app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kelvado-puzzle: %s\n\n%s", parsed.error.c_str(), kelvado_app::UsageText().c_str());
        return 2;
    }
    const auto& options = parsed.options;
    if (options.help) {
        std::fputs(kelvado_app::UsageText().c_str(), stdout);
        return 0;
    }
    if (!options.headless && !engine::DisplayAvailable()) {
        std::fprintf(stderr, "kelvado-puzzle: no display found (DISPLAY/WAYLAND_DISPLAY unset or unusable); "
                             "run `kelvado-puzzle --headless` to play without a window.\n");
        return 1;
    }

    std::optional<kelvado_app::Script> script;
    if (!options.script.empty()) {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "kelvado-puzzle: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        engine::Result<kelvado_app::Script> parsed = kelvado_app::ParseScript(text.str());
        if (!parsed) {
            std::fprintf(stderr, "kelvado-puzzle: bad script %s: %s\n", options.script.c_str(),
                         parsed.error().c_str());
            return 2;
        }
        script = std::move(parsed).value();
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    kelvado_app::StartLogRecording();

    engine::App app;
    app.SetScreenSize(kScreenWidth, kScreenHeight);
    kelvado_app::FrameClock clock(options.fixedDt, options.wallClock);
    if (auto wallClock = clock.wallClock()) app.SetWallClock(wallClock);
    try {
        engine::PlatformSetup setup;
        setup.dataDir = options.dataDir;
        setup.seed = options.seed;
        // The log file goes with a player's problem report: the online layer's masking applies.
        setup.logRedactor = std::make_shared<Kelvado::OnlineSdk::LogLineRedactor>();
        engine::InstallPlatformServices(app, setup);
        kelvado_app::InstallDesktopStandIns(app);
        if (options.offline) kelvado_app::InstallOfflineConfiguration(app);
    } catch (const engine::IoError& e) {
        std::fprintf(stderr, "kelvado-puzzle: cannot use the data directory: %s\n", e.what());
        return 1;
    }

    // With a fixed frame time a run must not depend on how fast other threads work: every frame
    // starts once the file writer and the stand-ins' threads have done what the last frame asked.
    std::vector<std::function<void()>> awaitWorkers;
    if (options.fixedDt)
        if (engine::BackgroundFileWriter* writer = app.GetService<engine::BackgroundFileWriter>())
            awaitWorkers.push_back([writer] { writer->Flush(); });
#if KELVADO_DEV_HOST
    // The store the game buys from on a development host; its purchases live in the data directory.
    {
        auto* dataDir = app.GetService<engine::DataDirectory>();
        auto store = Kelvado::Desktop::InstallSandboxStore(
            app, Kelvado::Desktop::DefaultSandboxStoreSettings(dataDir ? dataDir->Root() : std::string()));
        if (options.sandboxSettle) store->SettlePendingPurchases();
        if (options.fixedDt) awaitWorkers.push_back([store] { store->WaitIdle(); });
    }
#else
    if (options.sandboxSettle) std::fprintf(stderr, "kelvado-puzzle: --sandbox-settle: this build has no sandbox store\n");
#endif

    std::unique_ptr<engine::Renderer> renderer;
    if (options.headless) {
        renderer = std::make_unique<engine::SoftwareRenderer>(kScreenWidth, kScreenHeight);
    } else {
        engine::WindowOptions window;
        window.width = kScreenWidth;
        window.height = kScreenHeight;
        auto opened = engine::WindowRenderer::Create(window);
        if (!opened) {
            std::fprintf(stderr, "kelvado-puzzle: cannot open a window (%s); run `kelvado-puzzle --headless` to play "
                                 "without one.\n", opened.error().c_str());
            return 1;
        }
        renderer = std::move(opened).value();
        engine::SdlInput::Attach(engine::Input::For(app), app);
    }
    engine::Input::For(app);
    engine::SceneRenderer sceneRenderer(app, *renderer,
                                        options.headless ? engine::SceneRenderer::Schedule::OnDemand
                                                         : engine::SceneRenderer::Schedule::EveryFrame);
    // Offscreen, a screenshot draws the scene as it stands; a window shows the last frame drawn.
    auto saveScreenshot = [&](const std::string& path) {
        if (options.headless) sceneRenderer.RenderFrame();
        return renderer->SavePng(path);
    };
    engine::ScopedConnection canvases = engine::ConnectCanvases(app, sceneRenderer);

    auto audio = std::make_shared<engine::AudioSystem>(OpenAudio(options.headless));
    audio->LoadDefaultClips();
    app.SetService(audio);
    // Music asked for while its clip is still being synthesised starts when the clip is ready.
    engine::ScopedConnection audioUpdate = app.AddHook(engine::FramePhase::Tweens, [&audio] { audio->Update(); });

    if (options.uiDemo) {
        app.RegisterScene("UiDemo", engine::BuildUiDemoScene);
    } else {
        KelvadoPuzzle::RegisterGameScenes(app);
    }
    app.LoadScene(0);

    kelvado_app::AutomationContext context;
    context.app = &app;
    context.screenshot = saveScreenshot;
    std::optional<kelvado_app::ScriptRunner> runner;
    if (script) runner.emplace(std::move(*script), context);

    long long frame = 0;
    clock.RestartPacing();
    while (!app.quitRequested() && !gInterrupted && (!options.frames || frame < *options.frames)) {
        if (runner) runner->RunDue();
        if (app.quitRequested()) break;
        for (const auto& await : awaitWorkers) await();
        app.Step(clock.NextFrame());
        ++frame;
    }

    int status = 0;
    if (!options.screenshot.empty())
        if (engine::Status written = saveScreenshot(options.screenshot); !written) {
            std::fprintf(stderr, "kelvado-puzzle: cannot write the screenshot %s: %s\n", options.screenshot.c_str(),
                         written.error().c_str());
            status = 1;
        }
    if (!options.dumpState.empty())
        if (engine::Status written = kelvado_app::WriteStateDump(app, options.dumpState); !written) {
            std::fprintf(stderr, "kelvado-puzzle: cannot write the state dump %s: %s\n", options.dumpState.c_str(),
                         written.error().c_str());
            status = 1;
        }
    // The quit callbacks may start an upload; frames keep running until it has finished, for at
    // most two seconds. They are paced even with a fixed frame time, so the transfer gets real time.
    clock.RestartPacing();
    KelvadoPuzzle::QuitFrames::Run(app, [&] { return clock.NextQuitFrame(); });
    app.Shutdown();
    return status;
}
