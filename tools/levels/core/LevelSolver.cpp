#include "tools/levels/core/LevelSolver.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <queue>
#include <unordered_map>

#include "tools/levels/core/SearchState.h"

namespace KelvadoLevels {
namespace {

using KelvadoPuzzle::BoardState;
using KelvadoPuzzle::MoveOutcome;

struct Node {
    std::string code;
    int parent = -1;
    int depth = 0;
    BoxMove move{-1, -1};
};

// A board with the moves it has left counted as the rules count them.
void SetMoveLimit(BoardState& board, const std::optional<int>& limit) {
    if (!limit) return;
    board.counters.movesGoalScore = *limit;
    board.counters.movesScore = *limit;
}

int MovesScoreAt(const BoardState& start, int depth) { return start.counters.movesScore - depth; }

// The allowed moves, leaving out moves into a second empty box that is just like an earlier
// one: they lead to the same board up to box order.
void CollectMoves(const BoardState& board, std::vector<BoxMove>& moves) {
    moves.clear();
    if (!board.AcceptsMoves()) return;
    int n = static_cast<int>(board.boxes.size());
    for (int s = 0; s < n; ++s) {
        if (!board.CanSelect(s)) continue;
        std::vector<int> emptyLimits;
        for (int t = 0; t < n; ++t) {
            if (board.CheckMove(s, t) != KelvadoPuzzle::MoveCheck::Allowed) continue;
            const auto& target = board.boxes[static_cast<std::size_t>(t)];
            if (target.IsEmpty()) {
                if (std::find(emptyLimits.begin(), emptyLimits.end(), target.blockLimit) != emptyLimits.end()) continue;
                emptyLimits.push_back(target.blockLimit);
                // Moving a box's only run, too short to clear, into an empty box of the same size
                // changes nothing but the order of the boxes.
                const auto& source = board.boxes[static_cast<std::size_t>(s)];
                if (source.numberOfTopColorLayers == source.NumberOfTotalBlocks() && source.numberOfTopColorLayers < 3 &&
                    source.blockLimit == target.blockLimit) {
                    continue;
                }
            }
            moves.emplace_back(s, t);
        }
    }
}

std::vector<BoxMove> PathTo(const std::vector<Node>& nodes, int index, BoxMove last) {
    std::vector<BoxMove> path{last};
    for (int i = index; nodes[static_cast<std::size_t>(i)].parent >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
        path.push_back(nodes[static_cast<std::size_t>(i)].move);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool IsLoss(const MoveOutcome& outcome) { return !outcome.won && (outcome.stuck || outcome.outOfMoves); }

class Search {
public:
    Search(const BoardState& start, const SolverOptions& options)
        : _start(start), _options(options), _codec(start), _work(start), _child(start) {}

    SolveResult Run() {
        SolveResult result;
        Add(_codec.Encode(_start), -1, 0, {-1, -1});
        if (_options.mode == SearchMode::Shortest) {
            RunBreadthFirst(result);
        } else {
            RunBestFirst(result);
        }
        result.statesStored = _seen.size();
        result.statesExpanded = _expanded;
        return result;
    }

private:
    // Stores the board unless it was met with as few moves; returns its node or -1.
    int Add(std::string code, int parent, int depth, BoxMove move) {
        std::string key = _codec.CanonicalKey(code);
        auto [it, fresh] = _seen.try_emplace(std::move(key), static_cast<int>(_nodes.size()));
        if (!fresh) {
            if (_nodes[static_cast<std::size_t>(it->second)].depth <= depth) return -1;
            it->second = static_cast<int>(_nodes.size());
        }
        _nodes.push_back({std::move(code), parent, depth, move});
        return it->second;
    }

    // Tries every move from node `index`; calls onChild(node, runs) for each new board. True
    // when a move wins (the result is filled in).
    template <class OnChild>
    bool Expand(int index, SolveResult& result, OnChild onChild) {
        ++_expanded;
        const Node node = _nodes[static_cast<std::size_t>(index)];
        _codec.Decode(node.code, MovesScoreAt(_start, node.depth), _work);
        CollectMoves(_work, _moves);
        for (const BoxMove& move : _moves) {
            _child = _work;
            MoveOutcome outcome = _child.ApplyMove(move.first, move.second);
            assert(outcome.Applied());
            if (outcome.won || _child.IsScoreReached()) {
                result.status = SolveStatus::Solved;
                result.moves = PathTo(_nodes, index, move);
                return true;
            }
            if (IsLoss(outcome)) continue;
            int added = Add(_codec.Encode(_child), index, node.depth + 1, move);
            if (added >= 0) onChild(added, CountRuns(_child));
        }
        return false;
    }

    void RunBreadthFirst(SolveResult& result) {
        if (_start.IsScoreReached()) return SolvedAtStart(result);
        for (std::size_t next = 0; next < _nodes.size(); ++next) {
            if (_seen.size() > _options.stateBudget) return;
            if (Expand(static_cast<int>(next), result, [](int, int) {})) {
                result.shortest = true;
                return;
            }
        }
        result.status = SolveStatus::ProvenUnsolvable;
    }

    void RunBestFirst(SolveResult& result) {
        if (_start.IsScoreReached()) return SolvedAtStart(result);
        struct Entry {
            double f;
            int h;
            int index;
            bool operator<(const Entry& other) const {
                if (f != other.f) return f > other.f;
                if (h != other.h) return h > other.h;
                return index < other.index;  // later boards first: deeper lines are followed
            }
        };
        std::priority_queue<Entry> open;
        open.push({0.0, 0, 0});
        while (!open.empty()) {
            if (_seen.size() > _options.stateBudget) return;
            Entry top = open.top();
            open.pop();
            const Node& node = _nodes[static_cast<std::size_t>(top.index)];
            // A node replaced by a shorter way to the same board is stale.
            if (_seen.find(_codec.CanonicalKey(node.code))->second != top.index) continue;
            bool won = Expand(top.index, result, [&](int child, int runs) {
                double g = _nodes[static_cast<std::size_t>(child)].depth;
                open.push({g + _options.weight * runs, runs, child});
            });
            if (won) return;
        }
        result.status = SolveStatus::ProvenUnsolvable;
    }

    void SolvedAtStart(SolveResult& result) {
        result.status = SolveStatus::Solved;
        result.shortest = true;
    }

    const BoardState& _start;
    const SolverOptions& _options;
    StateCodec _codec;
    std::vector<Node> _nodes;
    std::unordered_map<std::string, int> _seen;
    std::vector<BoxMove> _moves;
    BoardState _work;
    BoardState _child;
    std::size_t _expanded = 0;
};

}  // namespace

const char* ToString(SolveStatus status) {
    switch (status) {
        case SolveStatus::Solved: return "Solved";
        case SolveStatus::ProvenUnsolvable: return "ProvenUnsolvable";
        case SolveStatus::BudgetExceeded: return "BudgetExceeded";
    }
    return "Unknown";
}

std::string SolverCannotTake(const BoardState& board) { return StateCodec::Unsupported(board); }

SolveResult Solve(const BoardState& start, const SolverOptions& options) {
    assert(SolverCannotTake(start).empty());
    BoardState board = start;
    SetMoveLimit(board, options.moveLimit);
    // Covers play no part in the search (see SearchState.h); the packed copies carry none.
    for (auto& box : board.boxes) box.hiddenBlocks.assign(box.blockColorsIndex.size(), 0);
    return Search(board, options).Run();
}

std::string CheckSolution(const BoardState& start, const std::vector<BoxMove>& moves) {
    BoardState board = start;
    if (moves.empty()) return board.IsScoreReached() ? "" : "no moves, and the level is not won";
    for (std::size_t i = 0; i < moves.size(); ++i) {
        MoveOutcome outcome = board.ApplyMove(moves[i].first, moves[i].second);
        std::string at = "move " + std::to_string(i + 1) + " (" + std::to_string(moves[i].first) + " -> " +
                         std::to_string(moves[i].second) + ")";
        if (!outcome.Applied()) return at + " is refused: " + KelvadoPuzzle::ToString(outcome.check);
        bool last = i + 1 == moves.size();
        if (outcome.won) return last ? "" : at + " wins before the end of the solution";
        if (outcome.stuck) return at + " leaves the board stuck";
        if (outcome.outOfMoves) return at + " uses up the move budget without the win";
        if (last) return "the solution ends without the win";
    }
    return {};
}

}  // namespace KelvadoLevels
