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

// The boxes sorted (capacity, lock state, objective counts, colours), one after the other.
inline void SortedBoxesKey(const KelvadoPuzzle::BoardState& board, std::vector<int>& order, std::string& key) {
    order.resize(board.boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        const auto& a = board.boxes[static_cast<std::size_t>(x)];
        const auto& b = board.boxes[static_cast<std::size_t>(y)];
        if (a.blockLimit != b.blockLimit) return a.blockLimit < b.blockLimit;
        if (a.isLocked != b.isLocked) return a.isLocked < b.isLocked;
        auto count = [](const KelvadoPuzzle::TotalObjective& x, const KelvadoPuzzle::TotalObjective& y) { return x.count < y.count; };
        const auto& oa = a.lockedObjectives;
        const auto& ob = b.lockedObjectives;
        if (std::lexicographical_compare(oa.begin(), oa.end(), ob.begin(), ob.end(), count)) return true;
        if (std::lexicographical_compare(ob.begin(), ob.end(), oa.begin(), oa.end(), count)) return false;
        return a.blockColorsIndex < b.blockColorsIndex;
    });
    key.clear();
    for (int index : order) {
        const auto& box = board.boxes[static_cast<std::size_t>(index)];
        key += static_cast<char>(box.blockLimit);
        key += static_cast<char>(box.isLocked);
        for (const auto& objective : box.lockedObjectives) key += static_cast<char>(objective.count);
        key += '\xff';
        for (int color : box.blockColorsIndex) key += static_cast<char>(color + 1);
        key += '\xfe';
    }
}

// The fewest moves that win from `start` within its move budget; empty when there is no win or
// more than `budget` boards would have to be stored.
inline std::optional<int> PlainFewestMoves(const KelvadoPuzzle::BoardState& start, std::size_t budget = 2'000'000) {
    if (start.IsScoreReached()) return 0;
    std::vector<int> order;
    std::string key;
    SortedBoxesKey(start, order, key);
    std::unordered_set<std::string> seen{key};
    std::vector<KelvadoPuzzle::BoardState> layer{start};
    KelvadoPuzzle::BoardState child;
    for (int depth = 1; !layer.empty() && seen.size() <= budget; ++depth) {
        std::vector<KelvadoPuzzle::BoardState> next;
        for (const auto& board : layer) {
            for (const auto& [source, target] : board.LegalMoves()) {
                child = board;
                KelvadoPuzzle::MoveOutcome outcome = child.ApplyMove(source, target);
                if (outcome.won || child.IsScoreReached()) return depth;
                if (outcome.stuck || outcome.outOfMoves) continue;
                SortedBoxesKey(child, order, key);
                if (seen.insert(key).second) next.push_back(child);
            }
        }
        layer = std::move(next);
    }
    return std::nullopt;
}

}  // namespace KelvadoLevelsBench
