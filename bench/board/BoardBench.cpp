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

constexpr float kDt = 1.0f / 60.0f;

struct BoardApp {
    std::string dataDir;
    engine::App app;
    BoardObjects objects;

    explicit BoardApp(std::string resources = std::string(KELVADO_ROOT_DIR) + "/assets/Resources") {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/kelvado-bench-XXXXXX";
        dataDir = ::mkdtemp(pattern.data());
        app.SetScreenSize(1080, 1920);
        engine::PlatformSetup setup;
        setup.dataDir = dataDir;
        setup.inMemoryPrefs = true;
        setup.resourcesRoot = resources;
        setup.seed = 1;
        setup.logToFile = false;
        engine::InstallPlatformServices(app, setup);
        app.RegisterScene("Game", [this](engine::Scene& scene) { objects = BuildBoardObjects(scene); });
        app.LoadScene("Game");
        app.Step(kDt);
    }
    ~BoardApp() {
        app.Shutdown();
        EventManager::ClearAll();
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
    }
};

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

// Twelve boxes: three with a single block that fly back and forth to three empty ones, six
// more boxes of blocks that stand by.
std::string TwelveBoxLevels() {
    const std::vector<std::vector<int>> boxes = {{2, -1, -1, -1}, {3, -1, -1, -1}, {4, -1, -1, -1}, {-1, -1, -1, -1},
                                                 {-1, -1, -1, -1}, {-1, -1, -1, -1}, {0, 1, 0, 1},     {1, 0, 1, 0},
                                                 {0, 1, 0, 1},     {1, 0, 1, 0},     {5, 6, 5, 6},     {6, 5, 6, 5}};
    std::string slots;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::string items;
        for (int color : boxes[i]) {
            if (!items.empty()) items += ',';
            items += "{\"items\":[";
            items += std::to_string(color);
            items += "]}";
        }
        float x = -4.5f + 1.8f * static_cast<float>(i % 6);
        float y = i < 6 ? 3.0f : -3.0f;
        if (i) slots += ',';
        slots += "{\"size\":4,\"gameItems\":[" + items + "],\"position\":{\"x\":" + std::to_string(x) +
                 ",\"y\":" + std::to_string(y) + ",\"z\":0}}";
    }
    std::string level = "{\"levelIndex\":1,\"levelMeta\":{\"levelConditions\":{\"totalMoves\":0,\"totalObjectives\":"
                        "[{\"objective\":0,\"count\":8},{\"objective\":1,\"count\":8},{\"objective\":2,\"count\":1},"
                        "{\"objective\":3,\"count\":1},{\"objective\":4,\"count\":1},{\"objective\":5,\"count\":4},"
                        "{\"objective\":6,\"count\":4}]}},\"slots\":{\"slots\":[" + slots + "]}}";
    std::string second = level;
    second.replace(second.find("\"levelIndex\":1"), 14, "\"levelIndex\":2");
    return "{\"Items\":[" + level + "," + second + "]}";
}

bool AnyFlying() {
    for (auto& box : GameManager::BlockControllers)
        if (box && (box->IsBusy() || box->Data().HasActionBlocks())) return true;
    return false;
}

void FrameWithThreeTransfers(benchmark::State& state) {
    std::string resources = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/kelvado-bench-res";
    fs::remove_all(resources);
    fs::create_directories(resources + "/JsonFiles");
    fs::copy(std::string(KELVADO_ROOT_DIR) + "/assets/Resources/Data", resources + "/Data", fs::copy_options::recursive);
    {
        std::FILE* f = std::fopen((resources + "/JsonFiles/AllLevels.json").c_str(), "w");
        std::string text = TwelveBoxLevels();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    BoardApp board(resources);
    LevelManager::OpenLevelPlay();
    board.app.Step(kDt);
    GameManager::SetIsLevelScreen(true);
    for (int i = 0; i < 60; ++i) board.app.Step(kDt);  // built and slid in

    bool forward = true;
    int frames = 0;
    for (auto _ : state) {
        if (!AnyFlying()) {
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
