// Start-up and the longest frame of a new player's first level, in the headless game.
//
// BM_StartupToHome: main thread milliseconds from the game's set-up until the first frame that
// shows the home screen, leaving out the frames the splash holds for its two seconds of real
// time (the start-up scene keeps the loading view up at least that long, so work done on them
// or beside them on a worker is hidden behind it). Dynamic loading before main() is not in it:
// measure the executable for that (LD_DEBUG=statistics kelvado-puzzle --headless --frames 1).
//
// BM_FlowLongestFrame: the main-thread time of the worst frame of start → home → level
// preview → level 1 played by its stored solution → win → Continue → home. The set-up before the
// first frame shows nothing yet and is start-up time (the benchmark above, reported here as
// setup_ms). KELVADO_BENCH_SLOW_FRAMES=1 lists the frames over 3 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Automation.h"
#include "bench/startup/HeadlessGame.h"
#include "src/shell/pages/HomePanel.h"
#include "src/shell/startup/InitScene.h"
#include "tools/levels/core/LevelFiles.h"
#include "tools/levels/core/ReplayScript.h"

namespace {

using bench_startup::HeadlessGame;
using KelvadoPuzzle::HomePanel;
using KelvadoPuzzle::UIController;

constexpr int kFrameLimit = 5000;

// {milliseconds beyond the splash, milliseconds of the splash frames, frames}
std::array<double, 3> StartUp() {
    HeadlessGame game;
    double beyondSplash = game.setupMs, splash = 0;
    int frame = 0;
    while (!UIController::IsPageDisplayed<HomePanel>() && ++frame < kFrameLimit) {
        const bool splashHolds = game.realtime() + 1e-9 < KelvadoPuzzle::InitScene::MinimumStartupSeconds;
        const double ms = game.Step();
        (splashHolds ? splash : beyondSplash) += ms;
    }
    if (frame >= kFrameLimit) return {-1, 0, 0};
    return {beyondSplash, splash, static_cast<double>(frame)};
}

void BM_StartupToHome(benchmark::State& state) {
    double splashMs = 0, frames = 0;
    for (auto _ : state) {
        std::array<double, 3> figures{};
        if (!bench_startup::MeasureInChild<3>(StartUp, figures) || figures[0] < 0) {
            state.SkipWithError("the home screen never showed");
            break;
        }
        splashMs += figures[1];
        frames += figures[2];
        state.SetIterationTime(figures[0] / 1000.0);
    }
    state.counters["splash_ms"] = benchmark::Counter(splashMs, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartupToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// Level 1 by its stored solution, as the level replay test plays it.
std::string LevelOneScript() {
    using namespace KelvadoLevels;
    const std::string levels = std::string(KELVADO_SOURCE_DIR) + "/assets/Resources/JsonFiles/AllLevels.json";
    auto list = LoadLevelList(levels);
    auto solutions = LoadSolutions(SolutionsPathFor(levels));
    auto milestones = LoadMilestones(MilestonesPathFor(levels));
    if (!list.ok() || !solutions.ok() || !milestones.ok()) return {};
    ReplayScript script = MakeReplayScript(list.value(), solutions.value(), 1, {}, "/dev/null/won-", milestones.value());
    return script.error.empty() ? script.text : std::string();
}

// {the worst frame's milliseconds, the game time it started at, the set-up's milliseconds};
// {-1, 0, 0} when the flow failed.
std::array<double, 3> Flow(const kelvado_app::Script& script) {
    HeadlessGame game;
    kelvado_app::Script copy = script;
    // The script's state dump is a test's record, not the player's: it is left out, its cost with it.
    std::erase_if(copy.actions, [](const kelvado_app::ScriptAction& a) {
        return a.kind == kelvado_app::ScriptAction::Kind::Dump;
    });
    kelvado_app::ScriptRunner runner(std::move(copy), {&game.app, {}});
    double worst = 0, at = 0;
    int frame = 0, settle = 60;  // on past the script's end until the home screen is back and settled
    while (++frame < kFrameLimit && (!runner.finished() || !UIController::IsPageDisplayed<HomePanel>() || settle-- > 0)) {
        const double when = game.realtime();
        const double ms = game.Step([&] { runner.RunDue(); });
        if (std::getenv("KELVADO_BENCH_SLOW_FRAMES") && ms > 3) std::fprintf(stderr, "frame %d at %.2f s: %.2f ms\n", frame, when, ms);
        if (ms > worst) worst = ms, at = when;
    }
    // Home again with level 1 won, or the flow went wrong.
    if (frame >= kFrameLimit || KelvadoPuzzle::GameManager::LevelIndex() != 2) return {-1, 0, 0};
    return {worst, at, game.setupMs};
}

void BM_FlowLongestFrame(benchmark::State& state) {
    auto script = kelvado_app::ParseScript(LevelOneScript());
    if (!script) {
        state.SkipWithError("no replay script for level 1");
        return;
    }
    double worstFrame = 0, worstAt = 0, setupMs = 0;
    for (auto _ : state) {
        std::array<double, 3> figures{};
        if (!bench_startup::MeasureInChild<3>([&] { return Flow(script.value()); }, figures) || figures[0] < 0) {
            state.SkipWithError("the flow never came back home");
            break;
        }
        if (figures[0] > worstFrame) worstFrame = figures[0], worstAt = figures[1];
        setupMs += figures[2];
        state.SetIterationTime(figures[0] / 1000.0);
    }
    state.counters["worst_of_all_ms"] = worstFrame;
    state.counters["worst_at_s"] = worstAt;
    state.counters["setup_ms"] = benchmark::Counter(setupMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FlowLongestFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
