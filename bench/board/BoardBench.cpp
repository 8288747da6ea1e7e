// The board's two speed targets:
//   BuildLargestLevel: read the level list, write the level files and build every box and
//     block of the largest shipped level (target: under 5 ms). The list is parsed once per
//     run and kept while its text is unchanged; ParseShippedLevelList shows that one-time cost;
//   FrameWithThreeTransfers: one frame of a 12-box board while three transfers fly (target:
//     under 0.3 ms of CPU).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/board/BenchBoard.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Resources.h"
#include "src/progression/save/EventManager.h"
#include "src/progression/save/PrefManager.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelMaker.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/data/JsonHelper.h"
#include "src/puzzle/data/JsonManager.h"
#include "src/puzzle/data/LevelGoals.h"
#include "src/puzzle/data/Paths.h"
#include "src/scenes/board/BoardScene.h"

namespace {

using namespace KelvadoPuzzle;
namespace fs = std::filesystem;

using bench_support::BoardApp;
using bench_support::kDt;

int LargestLevelIndex() {
    auto list = JsonManager::LoadCurrentLevel(1);  // makes sure the services answer
    (void)list;
    int best = 1;
    std::size_t bestCells = 0;
    for (int level = 1; JsonManager::IsAvailableInAllLevels(level); ++level) {
        JsonManager::FromResourceToCurrentLevel(level);
        LevelFileRead read = JsonManager::ReadCurrentLevel();
        std::size_t cells = 0;
        for (const auto& slot : read.record.slots.slots) cells += slot.gameItems.size();
        if (cells > bestCells) {
            bestCells = cells;
            best = level;
        }
    }
    return best;
}

void BuildLargestLevel(benchmark::State& state) {
    BoardApp board;
    int level = LargestLevelIndex();
    auto* goal = board.objects.gameManagerObject->GetComponent<LevelMakerGoal>();
    auto* create = board.objects.gameManagerObject->GetComponent<LevelMakerCreateBlock>();
    for (auto _ : state) {
        JsonManager::FromResourceToCurrentLevel(level);
        std::optional<AllItems> record = JsonManager::LoadCurrentLevel(level);
        goal->SetGoal(*record);
        goal->PopulateColorIndexWithCount(*record);
        create->CreateLevelParent();
        create->CreateBlockAndAssignPositions(*record);
        benchmark::DoNotOptimize(GameManager::BlockControllers.size());

        state.PauseTiming();
        engine::Destroy(create->LevelParent());
        board.app.Step(kDt);
        state.ResumeTiming();
    }
    state.counters["boxes"] = static_cast<double>(GameManager::BlockControllers.size());
}
BENCHMARK(BuildLargestLevel)->Unit(benchmark::kMillisecond);

// The first level start of a run parses the whole shipped list (later ones reuse it).
void ParseShippedLevelList(benchmark::State& state) {
    BoardApp board;
    std::optional<std::string> text = board.app.GetService<engine::Resources>()->LoadText(Paths::GetAllLevels);
    for (auto _ : state) benchmark::DoNotOptimize(JsonHelper::FromJson<AllItems>(*text));
    state.counters["bytes"] = static_cast<double>(text ? text->size() : 0);
}
BENCHMARK(ParseShippedLevelList)->Unit(benchmark::kMillisecond);

// The two halves of the above, to see where the time goes: the level store alone (parse the
// list, write both files, read the current one back), and the board objects alone.
void LevelFilesOfLargestLevel(benchmark::State& state) {
    BoardApp board;
    int level = LargestLevelIndex();
    for (auto _ : state) {
        JsonManager::FromResourceToCurrentLevel(level);
        benchmark::DoNotOptimize(JsonManager::LoadCurrentLevel(level));
    }
}
BENCHMARK(LevelFilesOfLargestLevel)->Unit(benchmark::kMillisecond);

void BoardObjectsOfLargestLevel(benchmark::State& state) {
    BoardApp board;
    int level = LargestLevelIndex();
    std::optional<AllItems> record = JsonManager::LoadCurrentLevel(level);
    auto* goal = board.objects.gameManagerObject->GetComponent<LevelMakerGoal>();
    auto* create = board.objects.gameManagerObject->GetComponent<LevelMakerCreateBlock>();
    for (auto _ : state) {
        goal->SetGoal(*record);
        goal->PopulateColorIndexWithCount(*record);
        create->CreateLevelParent();
        create->CreateBlockAndAssignPositions(*record);
        state.PauseTiming();
        engine::Destroy(create->LevelParent());
        board.app.Step(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BoardObjectsOfLargestLevel)->Unit(benchmark::kMillisecond);

void FrameWithThreeTransfers(benchmark::State& state) {
    // Two copies of the twelve-box level, so the next level is the same board.
    std::string resources = bench_support::ResourcesWithLevels(
        "{\"Items\":[" + bench_support::TwelveBoxLevel(1) + "," + bench_support::TwelveBoxLevel(2) + "]}");
    BoardApp board(resources);
    LevelManager::OpenLevelPlay();
    board.app.Step(kDt);
    GameManager::SetIsLevelScreen(true);
    for (int i = 0; i < 60; ++i) board.app.Step(kDt);  // built and slid in

    bool forward = true;
    int frames = 0;
    for (auto _ : state) {
        if (!bench_support::AnyBoxBusy()) {
            state.PauseTiming();
            for (int k = 0; k < 3; ++k) {
                BlockController* from = GameManager::BoxAt(forward ? k : k + 3);
                BlockController* to = GameManager::BoxAt(forward ? k + 3 : k);
                from->StartBlockTransfer(*to);
            }
            forward = !forward;
            state.ResumeTiming();
        }
        board.app.Step(kDt);
        ++frames;
    }
    state.counters["frames"] = frames;
    fs::remove_all(resources);
}
BENCHMARK(FrameWithThreeTransfers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
