// The solver proves every shipped level (target: all of them in under 10 s on one core) and
// finds their fewest moves (target: 1.7 s, against a plain search), and the generator builds
// the 150-level list (target: under 2 minutes).

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/levels/PlainSearch.h"
#include "src/puzzle/data/LevelGoals.h"
#include "tools/levels/core/LevelFiles.h"
#include "tools/levels/core/LevelSet.h"
#include "tools/levels/core/LevelValidator.h"

namespace {

using namespace KelvadoLevels;

const std::string kLevels = std::string(KELVADO_SOURCE_DIR) + "/assets/Resources/JsonFiles/AllLevels.json";

void ProveShippedLevels(benchmark::State& state) {
    auto levels = LoadLevelList(kLevels);
    if (!levels.ok()) {
        state.SkipWithError(levels.error().c_str());
        return;
    }
    ValidationOptions options;  // no stored solutions: every level is proven by search
    for (auto _ : state) {
        ValidationReport report = ValidateLevels(levels.value(), options);
        if (!report.Ok()) state.SkipWithError("a shipped level failed validation");
        benchmark::DoNotOptimize(report.levelsProven);
    }
    state.counters["levels"] = static_cast<double>(levels.value().size());
}
BENCHMARK(ProveShippedLevels)->Unit(benchmark::kMillisecond);

// The fewest moves of every shipped level, by the solver (goal: 1.7 s on one core, three
// times faster than the plain search below) and by the plain search it is measured against.
// Both must find the same counts; the second to run compares with the first.
std::vector<int> solverMoves;
std::vector<int> plainMoves;

bool SameCounts(benchmark::State& state) {
    if (solverMoves.empty() || plainMoves.empty() || solverMoves == plainMoves) return true;
    for (std::size_t i = 0; i < solverMoves.size() && i < plainMoves.size(); ++i) {
        if (solverMoves[i] == plainMoves[i]) continue;
        std::string error = "level " + std::to_string(i + 1) + ": the solver found " + std::to_string(solverMoves[i]) +
                            " moves, the plain search " + std::to_string(plainMoves[i]);
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void FewestMovesOfShippedLevels(benchmark::State& state) {
    auto levels = LoadLevelList(kLevels);
    if (!levels.ok()) {
        state.SkipWithError(levels.error().c_str());
        return;
    }
    std::size_t boards = 0;
    for (auto _ : state) {
        solverMoves.clear();
        boards = 0;
        for (const auto& level : levels.value()) {
            SolveResult result = Solve(KelvadoPuzzle::BoardFromLevel(level));
            solverMoves.push_back(result.Solved() ? static_cast<int>(result.moves.size()) : -1);
            boards += result.statesStored;
        }
    }
    state.counters["boards"] = static_cast<double>(boards);
    SameCounts(state);
}
BENCHMARK(FewestMovesOfShippedLevels)->Unit(benchmark::kSecond)->Iterations(1);

void PlainSearchOfShippedLevels(benchmark::State& state) {
    auto levels = LoadLevelList(kLevels);
    if (!levels.ok()) {
        state.SkipWithError(levels.error().c_str());
        return;
    }
    for (auto _ : state) {
        plainMoves.clear();
        for (const auto& level : levels.value()) {
            plainMoves.push_back(KelvadoLevelsBench::PlainFewestMoves(KelvadoPuzzle::BoardFromLevel(level)).value_or(-1));
        }
    }
    SameCounts(state);
}
BENCHMARK(PlainSearchOfShippedLevels)->Unit(benchmark::kSecond)->Iterations(1);

// The shipped list is regenerated around its hand-made levels.
std::vector<KelvadoPuzzle::AllItems> HandMadeLevels() {
    const std::vector<int> kept = {1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 14};
    std::vector<KelvadoPuzzle::AllItems> handMade;
    auto levels = LoadLevelList(kLevels);
    if (!levels) return handMade;
    for (const auto& level : levels.value()) {
        if (std::find(kept.begin(), kept.end(), level.levelIndex) != kept.end()) handMade.push_back(level);
    }
    return handMade;
}

void GenerateTheLevelList(benchmark::State& state) {
    auto handMade = HandMadeLevels();
    for (auto _ : state) {
        LevelSetRequest request;
        request.count = 150;
        request.seed = 2026;
        request.handMade = handMade;
        LevelSetResult result = BuildLevelSet(request);
        if (!result.error.empty()) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.levels.size());
    }
}
BENCHMARK(GenerateTheLevelList)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
