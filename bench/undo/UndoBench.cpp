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

#include "bench/board/BenchBoard.h"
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

using bench_support::kDt;

struct UndoBoard {
    // A level list of the one 12-box level.
    std::string resources = bench_support::ResourcesWithLevels("{\"Items\":[" + bench_support::TwelveBoxLevel(1) + "]}");
    bench_support::BoardApp board{resources, [](engine::App& app) { UndoManager::Install(app); }};
    engine::App& app = board.app;

    UndoBoard() {
        LevelManager::OpenLevelPlay();
        app.Step(kDt);
        GameManager::SetIsLevelScreen(true);
        for (int i = 0; i < 60; ++i) app.Step(kDt);  // built and slid in
    }
    ~UndoBoard() {
        app.Shutdown();
        UndoManager::_moves.clear();
        std::error_code ignored;
        fs::remove_all(resources, ignored);
    }

    void StepUntilStill() {
        for (int i = 0; i < 600 && bench_support::AnyBoxBusy(); ++i) app.Step(kDt);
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
