// The main-thread cost of the frame that starts a move on a 12-box board, with the undo log's
// real file work: the platform services on a temporary data directory, so "UndoMoves.json" is
// written where the game writes it. The argument is the length of the log after the move
// (1: the first move of a level; 200: a long session), to show the cost does not grow with it.
// Each timed frame starts one move; the move is then taken back untimed, so the log keeps its
// length from one iteration to the next.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/platform/PlatformServices.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/undo/UndoManager.h"
#include "src/scenes/board/BoardScene.h"

namespace {

using namespace KelvadoPuzzle;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;

std::string TempFolder(const char* name) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/" + name + "-XXXXXX";
    return ::mkdtemp(pattern.data());
}

// Twelve boxes of four: three single blocks with an empty box each to move to, six full boxes.
std::string TwelveBoxLevels() {
    const std::vector<std::vector<int>> boxes = {{2, -1, -1, -1}, {3, -1, -1, -1}, {4, -1, -1, -1}, {-1, -1, -1, -1},
                                                 {-1, -1, -1, -1}, {-1, -1, -1, -1}, {0, 1, 0, 1},     {1, 0, 1, 0},
                                                 {0, 1, 0, 1},     {1, 0, 1, 0},     {5, 6, 5, 6},     {6, 5, 6, 5}};
    std::string slots;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::string items;
        for (int color : boxes[i]) {
            if (!items.empty()) items += ',';
            items += "{\"items\":[" + std::to_string(color) + "]}";
        }
        float x = -4.5f + 1.8f * static_cast<float>(i % 6);
        float y = i < 6 ? 3.0f : -3.0f;
        if (i) slots += ',';
        slots += "{\"size\":4,\"gameItems\":[" + items + "],\"position\":{\"x\":" + std::to_string(x) +
                 ",\"y\":" + std::to_string(y) + ",\"z\":0}}";
    }
    return "{\"Items\":[{\"levelIndex\":1,\"levelMeta\":{\"levelConditions\":{\"totalMoves\":0,\"totalObjectives\":"
           "[{\"objective\":0,\"count\":8},{\"objective\":1,\"count\":8},{\"objective\":2,\"count\":1},"
           "{\"objective\":3,\"count\":1},{\"objective\":4,\"count\":1},{\"objective\":5,\"count\":4},"
           "{\"objective\":6,\"count\":4}]}},\"slots\":{\"slots\":[" + slots + "]}}]}";
}

// The shipped data assets beside a level list of the one 12-box level.
std::string TwelveBoxResources() {
    std::string resources = TempFolder("kelvado-bench-undo-res");
    fs::create_directories(resources + "/JsonFiles");
    fs::copy(std::string(KELVADO_ROOT_DIR) + "/assets/Resources/Data", resources + "/Data", fs::copy_options::recursive);
    std::FILE* f = std::fopen((resources + "/JsonFiles/AllLevels.json").c_str(), "w");
    std::string text = TwelveBoxLevels();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return resources;
}

struct UndoBoard {
    std::string resources = TwelveBoxResources();
    std::string dataDir = TempFolder("kelvado-bench-undo");
    engine::App app;
    BoardObjects objects;

    UndoBoard() {
        app.SetScreenSize(1080, 1920);
        engine::PlatformSetup setup;
        setup.dataDir = dataDir;
        setup.inMemoryPrefs = true;
        setup.resourcesRoot = resources;
        setup.seed = 1;
        setup.logToFile = false;
        engine::InstallPlatformServices(app, setup);
        UndoManager::Install(app);
        app.RegisterScene("Game", [this](engine::Scene& scene) { objects = BuildBoardObjects(scene); });
        app.LoadScene("Game");
        app.Step(kDt);
        LevelManager::OpenLevelPlay();
        app.Step(kDt);
        GameManager::SetIsLevelScreen(true);
        for (int i = 0; i < 60; ++i) app.Step(kDt);  // built and slid in
    }
    ~UndoBoard() {
        app.Shutdown();
        EventManager::ClearAll();
        UndoManager::_moves.clear();
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
        fs::remove_all(resources, ignored);
    }

    void StepUntilStill() {
        for (int i = 0; i < 600 && Busy(); ++i) app.Step(kDt);
    }
    static bool Busy() {
        for (auto& box : GameManager::BlockControllers)
            if (box && (box->IsBusy() || box->Data().HasActionBlocks())) return true;
        return false;
    }
    // Moves the single block of box `k` to its empty box and back, `count` times, leaving
    // 2 * count moves in the log.
    void PlayMoves(int count) {
        for (int i = 0; i < count; ++i)
            for (bool forward : {true, false}) {
                GameManager::BoxAt(forward ? 0 : 3)->StartBlockTransfer(*GameManager::BoxAt(forward ? 3 : 0));
                StepUntilStill();
            }
    }
};

void FrameThatStartsAMove(benchmark::State& state) {
    UndoBoard board;
    const int length = static_cast<int>(state.range(0));
    board.PlayMoves((length - 1) / 2);
    if ((length - 1) % 2) {
        GameManager::BoxAt(1)->StartBlockTransfer(*GameManager::BoxAt(4));
        board.StepUntilStill();
    }
    BlockController* from = GameManager::BoxAt(2);
    BlockController* to = GameManager::BoxAt(5);
    for (auto _ : state) {
        from->StartBlockTransfer(*to);
        board.app.Step(kDt);

        state.PauseTiming();
        if (UndoManager::MoveCount() != length) state.SkipWithError("the move was not recorded");
        board.StepUntilStill();
        UndoManager::UndoLastMove();
        board.StepUntilStill();
        state.ResumeTiming();
    }
    state.counters["moves"] = length;
}
BENCHMARK(FrameThatStartsAMove)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
