#pragma once
// Makes candidate levels from a few parameters, keeps only those the solver proves winnable,
// rates how hard they are and gives them a move budget. The same seed gives the same levels.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/puzzle/data/LevelRecords.h"
#include "tools/levels/core/LevelSolver.h"
#include "tools/levels/core/Random.h"

namespace KelvadoLevels {

struct LevelParams {
    int boxes = 5;
    int capacity = 4;          // cells per box
    int colors = 3;            // distinct colours, each with blocksPerColor blocks
    int blocksPerColor = 3;    // a multiple of three
    int emptyBoxes = 1;        // boxes that start empty (and unlocked)
    int hidden = 0;            // blocks under a cover (never a box's top block)
    int locks = 0;             // locked boxes, each needing `lockObjectives` colours cleared
    int lockObjectives = 1;
    int paletteSize = 8;       // colours are drawn from 0 .. paletteSize - 1

    int Blocks() const { return colors * blocksPerColor; }
    // Free cells at the start: the room the player has to work with.
    int Spare() const { return boxes * capacity - Blocks(); }
};

// Why the parameters cannot make a level, or empty.
std::string CheckParams(const LevelParams& params);

struct SearchEffort {
    std::size_t stateBudget = 25'000;  // for the search for the fewest moves
    std::size_t fastBudget = 20'000;   // for the quick proof: harder candidates are dropped
};

struct RatedLevel {
    KelvadoPuzzle::AllItems level;  // levelIndex 0 and no move budget yet
    std::vector<BoxMove> solution;
    bool shortest = false;  // the solution has the fewest moves (else it is near-shortest)
    std::size_t effort = 0;  // boards the quick search needed: how far a greedy player strays
    int difficulty = 0;      // from the solution length and the effort
};

// A random board for the parameters (valid in form, not yet known to be winnable), or empty
// when this draw did not work out (the caller draws again).
std::optional<KelvadoPuzzle::AllItems> MakeCandidate(const LevelParams& params, SeededRandom& random);

// Proves the level winnable (ignoring its move budget) and rates it; empty when the solver
// finds no win within the effort.
std::optional<RatedLevel> RateLevel(const KelvadoPuzzle::AllItems& level, const SearchEffort& effort, bool wantShortest);

// The move budget for a level whose best known solution has `solutionLength` moves: the margin
// above it shrinks from the length itself on the first levels to a quarter by level 150, and is
// never below two moves (so the winning move is never the last one allowed).
int MoveBudget(int solutionLength, int levelNumber);

// Gives the level its budget, number and rating.
void FinishLevel(RatedLevel& rated, int levelNumber);

struct GenerateRequest {
    LevelParams params;
    int count = 1;
    std::uint64_t seed = 1;
    int firstLevelNumber = 1;
    int attemptsPerLevel = 400;
    SearchEffort effort;
};

struct GenerateResult {
    std::vector<RatedLevel> levels;
    int attempts = 0;
    int rejectedUnproven = 0;  // the solver found no win (or ran out of budget)
    int rejectedDuplicate = 0;
    std::string error;  // bad parameters, or a level for which no candidate was accepted
};

// `count` distinct winnable levels with the same parameters, numbered from firstLevelNumber.
GenerateResult GenerateLevels(const GenerateRequest& request, std::vector<std::string>* signatures = nullptr);

}  // namespace KelvadoLevels
