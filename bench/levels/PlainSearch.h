#pragma once
// The plainest exact search for the fewest moves, kept as the yardstick of the level solver:
// breadth first over whole copies of BoardState, every move the rules allow, boards told apart
// by their boxes (capacity, lock state and objective counts, colours) sorted into one string.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "src/puzzle/rules/BoardState.h"

namespace KelvadoLevelsBench {

inline std::string SortedBoxesKey(const KelvadoPuzzle::BoardState& board) {
    std::vector<std::string> boxes;
    boxes.reserve(board.boxes.size());
    for (const auto& box : board.boxes) {
        std::string key;
        key += static_cast<char>(box.blockLimit);
        key += static_cast<char>(box.isLocked);
        for (const auto& objective : box.lockedObjectives) key += static_cast<char>(objective.count);
        key += '\xff';
        for (int color : box.blockColorsIndex) key += static_cast<char>(color + 1);
        boxes.push_back(std::move(key));
    }
    std::sort(boxes.begin(), boxes.end());
    std::string key;
    for (const auto& box : boxes) {
        key += static_cast<char>(box.size());
        key += box;
    }
    return key;
}

// The fewest moves that win from `start` within its move budget; empty when there is no win or
// more than `budget` boards would have to be stored.
inline std::optional<int> PlainFewestMoves(const KelvadoPuzzle::BoardState& start, std::size_t budget = 2'000'000) {
    if (start.IsScoreReached()) return 0;
    std::unordered_set<std::string> seen{SortedBoxesKey(start)};
    std::vector<KelvadoPuzzle::BoardState> layer{start};
    for (int depth = 1; !layer.empty() && seen.size() <= budget; ++depth) {
        std::vector<KelvadoPuzzle::BoardState> next;
        for (const auto& board : layer) {
            for (const auto& [source, target] : board.LegalMoves()) {
                KelvadoPuzzle::BoardState child = board;
                KelvadoPuzzle::MoveOutcome outcome = child.ApplyMove(source, target);
                if (outcome.won || child.IsScoreReached()) return depth;
                if (outcome.stuck || outcome.outOfMoves) continue;
                if (seen.insert(SortedBoxesKey(child)).second) next.push_back(std::move(child));
            }
        }
        layer = std::move(next);
    }
    return std::nullopt;
}

}  // namespace KelvadoLevelsBench
