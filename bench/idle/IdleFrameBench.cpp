// The frame of the game sitting idle in level 1 (target: under 10 us of CPU). The real game
// scene runs headless as `kelvado-puzzle --headless` sets it up, in a fresh data directory:
// start-up, the home screen's level button, Play in the preview, then seconds of settling so
// every entry animation is over before frames are timed at a fixed 16 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/Automation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/CanvasDrawing.h"
#include "engine/world/WorldSimulation.h"
#include "src/puzzle/board/GameManager.h"
#include "src/scenes/GameScenes.h"

namespace {

constexpr int kScreenWidth = 540, kScreenHeight = 960;
constexpr float kDt = 0.016f;
constexpr const char* kLevelButton = "Canvas/UIController/HomePanel/LevelButton";
constexpr const char* kPlayButton = "Canvas/UIController/LevelPlayPopup/Card/ConfirmButton";

// Boxes of this run's board (the list may still name those of an earlier run, now gone).
bool BoardPlayable() {
    using KelvadoPuzzle::GameManager;
    const auto& boxes = GameManager::BlockControllers;
    return std::any_of(boxes.begin(), boxes.end(), [](const auto& box) { return box.Get() != nullptr; }) &&
           GameManager::GetGameMode() == KelvadoPuzzle::GameMode::Playing;
}

std::string MakeDataDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/kelvado-idle-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data directory");
    return pattern;
}

class IdleLevel {
public:
    IdleLevel() : _dataDir(MakeDataDir()) {
        _app.SetScreenSize(kScreenWidth, kScreenHeight);
        engine::PlatformSetup setup;
        setup.dataDir = _dataDir + "/data";
        setup.seed = 1;
        engine::InstallPlatformServices(_app, setup);
        engine::Input::For(_app);
        _renderer.emplace(_app, _software, engine::SceneRenderer::Schedule::OnDemand);
        _canvases = engine::ConnectCanvases(_app, *_renderer);
        auto audio = std::make_shared<engine::AudioSystem>(std::make_unique<engine::SilentAudioBackend>());
        audio->LoadDefaultClips();
        _app.SetService(audio);
        KelvadoPuzzle::RegisterGameScenes(_app);
        _app.LoadScene(0);
    }
    ~IdleLevel() {
        _app.Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(_dataDir, ignored);
    }
    IdleLevel(const IdleLevel&) = delete;
    IdleLevel& operator=(const IdleLevel&) = delete;

    // Start-up, level button, Play; false (with the reason) when a step never becomes possible.
    bool EnterLevelOne(std::string& why) {
        if (!TapWhenShown(kLevelButton, 10)) return why = "no level button on the home screen", false;
        if (!TapWhenShown(kPlayButton, 5)) return why = "no Play button in the level preview", false;
        if (!StepUntil(BoardPlayable, 10)) return why = "the level never became playable", false;
        StepSeconds(5);  // the board's entry animations and any page transition
        if (!BoardPlayable()) return why = "the board left the playing mode while idle", false;
        return true;
    }
    void Step() { _app.Step(kDt); }
    int simulated() { return engine::WorldSimulation::For(_app).count(); }
    int components() const { return _app.componentCount(); }

private:
    template <class Ready>
    bool StepUntil(Ready ready, float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            if (ready()) return true;
            Step();
        }
        return ready();
    }
    void StepSeconds(float seconds) {
        for (float t = 0; t < seconds; t += kDt) Step();
    }
    // Waits for the object, lets its page settle, taps it and lets the tap arrive.
    bool TapWhenShown(const char* path, float seconds) {
        if (!StepUntil([path] { return kelvado_app::ObjectScreenCenter(path).has_value(); }, seconds)) return false;
        StepSeconds(1);
        auto center = kelvado_app::ObjectScreenCenter(path);
        if (!center) return false;
        engine::Input::For(_app).InjectTap(*center);
        StepSeconds(0.5f);
        return true;
    }

    std::string _dataDir;
    engine::App _app;
    engine::SoftwareRenderer _software{kScreenWidth, kScreenHeight};
    std::optional<engine::SceneRenderer> _renderer;
    engine::ScopedConnection _canvases;
};

// The timed frames alone, for `valgrind --tool=callgrind --toggle-collect='*IdleFrames*'`.
[[gnu::noinline]] void IdleFrames(benchmark::State& state, IdleLevel& game) {
    for (auto _ : state) game.Step();
}

void BM_IdleLevelFrame(benchmark::State& state) {
    IdleLevel game;
    std::string why;
    if (!game.EnterLevelOne(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    IdleFrames(state, game);
    state.counters["simulated"] = game.simulated();
    state.counters["components"] = game.components();
}
BENCHMARK(BM_IdleLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
