#pragma once
// Exact search over the game's own rules (BoardState::ApplyMove): finds a shortest (A*, with
// the lower bound of MovesLeftBound.h) or a quick near-shortest (weighted best first) sequence
// of moves that wins a level, or proves that none exists. A search that runs out of its state
// budget says so and proves nothing.
//
// A move is (source box, target box) with the level's box indices, as a player taps them.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/puzzle/rules/BoardState.h"

namespace KelvadoLevels {

using BoxMove = std::pair<int, int>;  // (source box, target box)

enum class SolveStatus {
    Solved,            // `moves` wins the level
    ProvenUnsolvable,  // every reachable board was searched: no win (within the move limit)
    BudgetExceeded,    // the state budget ran out first: nothing is known
};

const char* ToString(SolveStatus status);

enum class SearchMode {
    Shortest,  // by moves made plus a lower bound on the moves left: the fewest moves
    Fast,      // weighted best first: a solution quickly, usually a few moves above the fewest
};

struct SolverOptions {
    SearchMode mode = SearchMode::Shortest;
    // Distinct boards (up to box order) the search may store before it gives up.
    std::size_t stateBudget = 2'000'000;
    // Moves allowed from the given board. Empty: the board's own move budget (its counters);
    // 0: no limit; n > 0: at most n moves.
    std::optional<int> moveLimit;
    // Fast mode: how much the estimate of the work left outweighs the moves made.
    double weight = 3.0;
};

struct SolveResult {
    SolveStatus status = SolveStatus::BudgetExceeded;
    std::vector<BoxMove> moves;         // when Solved
    bool shortest = false;              // the solution is known to have the fewest moves
    std::size_t statesStored = 0;       // distinct boards met
    std::size_t statesExpanded = 0;     // boards whose moves were tried

    bool Solved() const { return status == SolveStatus::Solved; }
};

// A board the solver cannot take (colours or capacities out of range): the reason, else empty.
std::string SolverCannotTake(const KelvadoPuzzle::BoardState& board);

// Searches from `start` (which must be one the solver can take). A board that is already won
// (the block goal reached) is solved with no moves. Boards where the stuck-board test fires or
// the move budget runs out are losses and are not searched further.
SolveResult Solve(const KelvadoPuzzle::BoardState& start, const SolverOptions& options = {});

// Plays `moves` from `start` with the rules. Empty when every move was allowed, no move left
// the board stuck or out of moves, and the last one won; otherwise what went wrong.
std::string CheckSolution(const KelvadoPuzzle::BoardState& start, const std::vector<BoxMove>& moves);

}  // namespace KelvadoLevels
