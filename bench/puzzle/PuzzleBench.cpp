// The data side of starting a level and the speed of the rules: parsing the shipped level list,
// choosing and writing the largest level's files and reading them back as a board (target: well
// under 5 ms for the whole level start), and moves per second as a search over copies plays them.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Resources.h"
#include "engine/util/Random.h"
#include "src/puzzle/data/JsonHelper.h"
#include "src/puzzle/data/JsonManager.h"
#include "src/puzzle/data/LevelGoals.h"
#include "src/puzzle/data/Paths.h"

namespace {

using namespace KelvadoPuzzle;

// An App with the level store's services: the shipped resources and a scratch data directory.
class LevelStoreApp {
public:
    LevelStoreApp() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/kelvado-puzzle-bench-XXXXXX";
        _dir = ::mkdtemp(pattern.data()) ? pattern : std::string();
        _app.SetService(std::make_shared<engine::DataDirectory>(_dir));
        _app.SetService(std::make_shared<engine::Resources>(std::string(KELVADO_ROOT) + "/assets/Resources"));
        _app.SetService(std::make_shared<engine::Random>(1u));
    }
    ~LevelStoreApp() {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

private:
    std::string _dir;
    engine::App _app;
};

std::vector<AllItems> ShippedLevels() {
    engine::Resources resources(std::string(KELVADO_ROOT) + "/assets/Resources");
    auto levels = JsonHelper::FromJson<AllItems>(resources.LoadText(Paths::GetAllLevels).value_or(""));
    return levels && *levels ? **levels : std::vector<AllItems>();
}

AllItems LargestLevel() {
    std::vector<AllItems> levels = ShippedLevels();
    AllItems largest;
    std::size_t cells = 0;
    for (const AllItems& level : levels) {
        std::size_t n = 0;
        for (const Slot& slot : level.slots.slots) n += slot.gameItems.size();
        if (n > cells) {
            cells = n;
            largest = level;
        }
    }
    return largest;
}

void BM_ParseLevelList(benchmark::State& state) {
    engine::Resources resources(std::string(KELVADO_ROOT) + "/assets/Resources");
    std::string text = resources.LoadText(Paths::GetAllLevels).value_or("");
    for (auto _ : state) {
        auto levels = JsonHelper::FromJson<AllItems>(text);
        benchmark::DoNotOptimize(levels);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLevelList)->Unit(benchmark::kMicrosecond);

// What a level start asks of the store: load and parse the list, write both files (atomically,
// synced to disk), read the current level back and turn it into a board.
void BM_StartLargestLevel(benchmark::State& state) {
    LevelStoreApp app;
    int levelIndex = LargestLevel().levelIndex;
    for (auto _ : state) {
        if (!JsonManager::FromResourceToCurrentLevel(levelIndex).Ok()) state.SkipWithError("the level was not written");
        LevelFileRead read = JsonManager::ReadCurrentLevel();
        BoardState board = BoardFromLevel(read.record);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_StartLargestLevel)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The usual level start: the preview already wrote the file, so building only reads it back.
void BM_ReadLargestLevel(benchmark::State& state) {
    LevelStoreApp app;
    int levelIndex = LargestLevel().levelIndex;
    if (!JsonManager::FromResourceToCurrentLevel(levelIndex).Ok()) state.SkipWithError("the level was not written");
    for (auto _ : state) {
        std::optional<AllItems> level = JsonManager::LoadCurrentLevel(levelIndex);
        BoardState board = BoardFromLevel(*level);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_ReadLargestLevel)->Unit(benchmark::kMicrosecond);

// The moves of one play of the largest level: the first allowed move each time, until the
// level ends or repeats itself.
std::vector<std::pair<int, int>> Playout(BoardState board) {
    std::vector<std::pair<int, int>> moves;
    engine::Random random(3);
    while (moves.size() < 200) {
        auto legal = board.LegalMoves();
        if (legal.empty()) break;
        auto move = random.Choose(legal);
        MoveOutcome outcome = board.ApplyMove(move.first, move.second);
        moves.push_back(move);
        if (outcome.won) break;
    }
    return moves;
}

void BM_ApplyMoveOnCopies(benchmark::State& state) {
    BoardState start = BoardFromLevel(LargestLevel());
    start.counters.movesGoalScore = start.counters.movesScore = 0;  // no limit: the whole playout runs
    auto moves = Playout(start);
    for (auto _ : state) {
        BoardState board = start;
        for (auto [source, target] : moves) {
            BoardState next = board;  // a search keeps every board it reaches
            MoveOutcome outcome = next.ApplyMove(source, target);
            benchmark::DoNotOptimize(outcome);
            board = std::move(next);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * moves.size()));
}
BENCHMARK(BM_ApplyMoveOnCopies);

void BM_LegalMovesAndHash(benchmark::State& state) {
    BoardState board = BoardFromLevel(LargestLevel());
    for (auto _ : state) {
        auto legal = board.LegalMoves();
        benchmark::DoNotOptimize(legal);
        benchmark::DoNotOptimize(board.Hash());
    }
}
BENCHMARK(BM_LegalMovesAndHash);

}  // namespace

BENCHMARK_MAIN();
