// kelvado-puzzle: the desktop game. Reads the command line, sets up the engine's services and
// runs the frame loop until the game quits or the frame budget is spent.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/Options.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/IoError.h"
#include "engine/platform/PlatformServices.h"

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void OnSignal(int) { gInterrupted = 1; }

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
    for (const std::string* unsupported : {&options.script, &options.screenshot, &options.dumpState})
        if (!unsupported->empty())
            std::fprintf(stderr, "kelvado-puzzle: %s is not supported by this build yet; ignored\n",
                         unsupported == &options.script       ? "--script"
                         : unsupported == &options.screenshot ? "--screenshot"
                                                              : "--dump-state");
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::App app;
    try {
        engine::PlatformSetup setup;
        setup.dataDir = options.dataDir;
        setup.seed = options.seed;
        engine::InstallPlatformServices(app, setup);
    } catch (const engine::IoError& e) {
        std::fprintf(stderr, "kelvado-puzzle: cannot use the data directory: %s\n", e.what());
        return 1;
    }
    app.RegisterScene("Init", [](engine::Scene&) { engine::GameObject::Create("Main Camera"); });
    app.LoadScene(0);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frame = 0;
    while (!app.quitRequested() && !gInterrupted && (!options.frames || frame < *options.frames)) {
        float dt;
        if (options.fixedDt) {
            dt = static_cast<float>(*options.fixedDt);
        } else {
            // Pace at about 60 frames per second until the renderer's vsync does it.
            std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        app.Step(dt);
        ++frame;
    }
    app.Quit();
    app.Shutdown();
    return 0;
}
