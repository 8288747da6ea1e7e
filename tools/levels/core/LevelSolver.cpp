#include "tools/levels/core/LevelSolver.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <queue>

#include "src/puzzle/rules/BlockColorRules.h"
#include "tools/levels/core/BoardTable.h"
#include "tools/levels/core/MovesLeftBound.h"
#include "tools/levels/core/SearchState.h"

namespace KelvadoLevels {
namespace {

using KelvadoPuzzle::BoardState;
using KelvadoPuzzle::MoveOutcome;

constexpr std::uint8_t kNoSlot = 0xff;

// A stored board (its packed copy is in the board table under the same id) and how it was
// reached: the slots, in this board's own order, of the boxes the last move went from and to.
struct Node {
    int parent = -1;
    int depth = 0;
    std::uint8_t from = kNoSlot;
    std::uint8_t to = kNoSlot;
    bool undoable = false;  // the last move cleared nothing: moving back undoes it
};

// A board with the moves it has left counted as the rules count them.
void SetMoveLimit(BoardState& board, const std::optional<int>& limit) {
    if (!limit) return;
    board.counters.movesGoalScore = *limit;
    board.counters.movesScore = *limit;
}

int MovesScoreAt(const BoardState& start, int depth) { return start.counters.movesScore - depth; }

// No box holds a run of three: then no board the search meets holds one either (every move
// resolves its target completely and only takes blocks off the top of its source).
bool HoldsNoRunOfThree(const BoardState& board) {
    return std::all_of(board.boxes.begin(), board.boxes.end(),
                       [](const KelvadoPuzzle::BoxState& box) { return KelvadoPuzzle::FindAllMatchThreeGroups(box).empty(); });
}

// Moves whose board the search meets anyway, with no more moves, are left out:
// - a move into a second empty box just like an earlier one (the same board up to box order);
// - a box's only run, too short to clear, into an empty box of the same size (the board itself,
//   up to box order);
// - moving straight back after a move that cleared nothing (`undo`: on boards without runs of
//   three): it gives the board before that move, or the board that board reaches by the same
//   move in one.
void CollectMoves(const BoardState& board, const Node& node, bool undo, std::vector<BoxMove>& moves) {
    moves.clear();
    if (!board.AcceptsMoves()) return;
    int n = static_cast<int>(board.boxes.size());
    // Only boxes with room and no lock can take blocks, and only an empty one or one with the
    // source's top colour (the rules refuse the others), so only those are put to the rules. The
    // tests hold the solver to a plain search over all the moves the rules allow.
    std::array<int, 256> open;
    int openCount = 0;
    for (int t = 0; t < n; ++t) {
        const auto& box = board.boxes[static_cast<std::size_t>(t)];
        if (!box.isLocked && !box.IsFull()) open[static_cast<std::size_t>(openCount++)] = t;
    }
    for (int s = 0; s < n; ++s) {
        if (!board.CanSelect(s)) continue;
        const auto& source = board.boxes[static_cast<std::size_t>(s)];
        bool wholeShortRun = source.numberOfTopColorLayers == source.NumberOfTotalBlocks() && source.numberOfTopColorLayers < 3;
        std::bitset<StateCodec::kMaxCapacity + 1> emptySizes;  // of the empty targets taken
        for (int k = 0; k < openCount; ++k) {
            int t = open[static_cast<std::size_t>(k)];
            const auto& target = board.boxes[static_cast<std::size_t>(t)];
            if (!target.IsEmpty() && target.topColorIndex != source.topColorIndex) continue;
            if (board.CheckMove(s, t) != KelvadoPuzzle::MoveCheck::Allowed) continue;
            if (undo && node.undoable && s == node.to && t == node.from) continue;
            if (target.IsEmpty()) {
                auto size = static_cast<std::size_t>(target.blockLimit);
                if (emptySizes.test(size)) continue;
                emptySizes.set(size);
                if (wholeShortRun && source.blockLimit == target.blockLimit) continue;
            }
            moves.emplace_back(s, t);
        }
    }
}

// Board ids by estimate (moves made plus the bound) and moves made: the lowest estimate first,
// the most moves made first among equals.
class BucketQueue {
public:
    void Push(int estimate, int depth, int id) {
        auto e = static_cast<std::size_t>(estimate);
        auto d = static_cast<std::size_t>(depth);
        if (_buckets.size() <= e) _buckets.resize(e + 1);
        Bucket& bucket = _buckets[e];
        if (bucket.byDepth.size() <= d) bucket.byDepth.resize(d + 1);
        bucket.byDepth[d].push_back(id);
        ++bucket.size;
        _lowest = std::min(_lowest, e);
        ++_size;
    }
    bool Empty() const { return _size == 0; }
    // The next (id, moves made); the queue must not be empty.
    std::pair<int, int> Pop() {
        while (_buckets[_lowest].size == 0) ++_lowest;
        Bucket& bucket = _buckets[_lowest];
        std::size_t d = bucket.byDepth.size() - 1;
        while (bucket.byDepth[d].empty()) --d;
        int id = bucket.byDepth[d].back();
        bucket.byDepth[d].pop_back();
        --bucket.size;
        --_size;
        return {id, static_cast<int>(d)};
    }

private:
    // The ids of one estimate, by moves made.
    struct Bucket {
        std::vector<std::vector<int>> byDepth;
        std::size_t size = 0;
    };

    std::vector<Bucket> _buckets;
    std::size_t _lowest = 0;
    std::size_t _size = 0;
};

bool IsLoss(const MoveOutcome& outcome) { return !outcome.won && (outcome.stuck || outcome.outOfMoves); }

class Search {
public:
    Search(const BoardState& start, const SolverOptions& options)
        : _start(start),
          _options(options),
          _codec(start),
          _table(_codec.CodeSize()),
          _work(_codec.SlotBoard()),
          _child(_codec.SlotBoard()),
          _code(_codec.CodeSize() + StateCodec::kSlack),
          _childCode(_codec.CodeSize() + StateCodec::kSlack),
          _pruneUndo(HoldsNoRunOfThree(start)),
          _bound(start) {}

    SolveResult Run() {
        SolveResult result;
        _codec.Encode(_start, _code.data());
        Add(_code.data(), {});
        if (_options.mode == SearchMode::Shortest) {
            RunFewestMoves(result);
        } else {
            RunBestFirst(result);
        }
        result.statesStored = _table.Size();
        result.statesExpanded = _expanded;
        return result;
    }

private:
    // Stores the board unless it was met with as few moves; returns its id or -1.
    int Add(const std::uint8_t* code, const Node& node) {
        auto [id, fresh] = _table.Insert(code);
        if (fresh) {
            _nodes.push_back(node);
            return id;
        }
        Node& known = _nodes[static_cast<std::size_t>(id)];
        if (known.depth <= node.depth) return -1;
        known = node;
        return id;
    }

    // Tries every move from board `id`; calls onChild(id, board) for each new board. True
    // when a move wins (the result is filled in).
    template <class OnChild>
    bool Expand(int id, SolveResult& result, OnChild onChild) {
        ++_expanded;
        const Node node = _nodes[static_cast<std::size_t>(id)];
        std::memcpy(_code.data(), _table.Code(id), _codec.CodeSize());
        _codec.Decode(_code.data(), MovesScoreAt(_start, node.depth), _work);
        CollectMoves(_work, node, _pruneUndo, _moves);
        _child = _work;
        _lockedSlots.clear();
        for (int slot = 0; slot < _codec.BoxCount(); ++slot) {
            if (_work.boxes[static_cast<std::size_t>(slot)].isLocked) _lockedSlots.push_back(slot);
        }
        for (const BoxMove& move : _moves) {
            MoveOutcome outcome = _child.ApplyMove(move.first, move.second);
            assert(outcome.Applied());
            bool cleared = !outcome.clearedGroups.empty();
            if (outcome.won || _child.IsScoreReached()) {
                _codec.EncodeChange(_code.data(), _child, move.first, move.second, cleared && !_lockedSlots.empty(), _childCode.data());
                result.status = SolveStatus::Solved;
                result.moves = PathTo(id, _childCode.data());
                return true;
            }
            if (!IsLoss(outcome)) {
                auto [from, to] = _codec.EncodeChange(_code.data(), _child, move.first, move.second, cleared && !_lockedSlots.empty(), _childCode.data());
                Node child{id, node.depth + 1, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), !cleared};
                int added = Add(_childCode.data(), child);
                if (added >= 0) onChild(added, _child);
            }
            Restore(move, cleared);
        }
        return false;
    }

    // Undoes a move on _child: a move changes its two boxes and the counters, a clear also the
    // locked boxes and the colour counts.
    void Restore(const BoxMove& move, bool cleared) {
        for (int slot : {move.first, move.second}) {
            auto& box = _child.boxes[static_cast<std::size_t>(slot)];
            const auto& before = _work.boxes[static_cast<std::size_t>(slot)];
            box.blockColorsIndex = before.blockColorsIndex;
            box.hiddenBlocks = before.hiddenBlocks;
            box.topColorIndex = before.topColorIndex;
            box.numberOfTopColorLayers = before.numberOfTopColorLayers;
        }
        _child.counters = _work.counters;
        _child.winDeclared = _work.winDeclared;
        if (!cleared) return;
        _child.colorIndexWithCount = _work.colorIndexWithCount;
        for (int slot : _lockedSlots) {
            auto& box = _child.boxes[static_cast<std::size_t>(slot)];
            box.isLocked = true;
            box.lockedObjectives = _work.boxes[static_cast<std::size_t>(slot)].lockedObjectives;
        }
    }

    // The moves, with the start board's box indices, from the start to the board packed in
    // `last`, a child of board `id`: replays the stored boards with the rules and picks, at
    // each step, a move that gives the next one.
    std::vector<BoxMove> PathTo(int id, const std::uint8_t* last) {
        std::size_t size = _codec.CodeSize();
        std::vector<std::vector<std::uint8_t>> chain{std::vector<std::uint8_t>(last, last + size)};
        for (int i = id; _nodes[static_cast<std::size_t>(i)].parent >= 0; i = _nodes[static_cast<std::size_t>(i)].parent) {
            const std::uint8_t* code = _table.Code(i);
            chain.emplace_back(code, code + size);
        }
        std::reverse(chain.begin(), chain.end());
        std::vector<BoxMove> path;
        BoardState board = _start;
        std::vector<std::uint8_t> code(size + StateCodec::kSlack);
        for (const auto& next : chain) {
            bool found = false;
            for (const BoxMove& move : board.LegalMoves()) {
                BoardState after = board;
                after.ApplyMove(move.first, move.second);
                _codec.Encode(after, code.data());
                if (!std::equal(next.begin(), next.end(), code.begin())) continue;
                path.push_back(move);
                board = std::move(after);
                found = true;
                break;
            }
            assert(found);
            (void)found;
        }
        return path;
    }

    // Boards in order of moves made plus the bound on the moves left, deepest first among
    // equals (they are nearer a win). With the bound 0 this is breadth first.
    void RunFewestMoves(SolveResult& result) {
        if (_start.IsScoreReached()) return SolvedAtStart(result);
        BucketQueue open;
        open.Push(_bound(_start), 0, 0);
        while (!open.Empty()) {
            if (_table.Size() > _options.stateBudget) return;
            auto [id, depth] = open.Pop();
            // An entry for a board since reached in fewer moves is stale.
            if (_nodes[static_cast<std::size_t>(id)].depth != depth) continue;
            bool won = Expand(id, result, [&](int child, const BoardState& board) {
                open.Push(depth + 1 + _bound(board), depth + 1, child);
            });
            if (won) {
                // The bound never drops by more than one a move, so a win met from a board of
                // the lowest estimate has the fewest moves.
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
            int id;
            int depth;
            bool operator<(const Entry& other) const {
                if (f != other.f) return f > other.f;
                if (h != other.h) return h > other.h;
                return id < other.id;  // later boards first: deeper lines are followed
            }
        };
        std::priority_queue<Entry> open;
        open.push({0.0, 0, 0, 0});
        while (!open.empty()) {
            if (_table.Size() > _options.stateBudget) return;
            Entry top = open.top();
            open.pop();
            // An entry for a board since reached in fewer moves is stale.
            if (_nodes[static_cast<std::size_t>(top.id)].depth != top.depth) continue;
            bool won = Expand(top.id, result, [&](int child, const BoardState& board) {
                int runs = CountRuns(board);
                int g = _nodes[static_cast<std::size_t>(child)].depth;
                open.push({g + _options.weight * runs, runs, child, g});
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
    BoardTable _table;
    std::vector<Node> _nodes;
    std::vector<BoxMove> _moves;
    std::vector<int> _lockedSlots;  // of _work
    BoardState _work;   // the board being expanded, in slot order
    BoardState _child;  // the board after one of its moves
    std::vector<std::uint8_t> _code;
    std::vector<std::uint8_t> _childCode;
    bool _pruneUndo;
    MovesLeftBound _bound;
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
