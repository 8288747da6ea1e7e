#pragma once
// The shuffle booster's rules for one box: which colours the other boxes' top runs want, and
// the new block order (one run per colour, the most wanted colour on top, the other runs in a
// random order). The random source is the caller's (the game's, or a tool's seeded one); it
// needs `Shuffle(std::vector<T>&)`.

#include <algorithm>
#include <utility>
#include <vector>

#include "src/puzzle/rules/BoardState.h"

namespace KelvadoPuzzle {

// Per colour, the summed top-run lengths of the other non-empty boxes, in first-met order.
using ColorDemand = std::vector<std::pair<int, int>>;
ColorDemand ShuffleDemand(const BoardState& board, int box);

// A colour and the positions of its blocks, in the order met.
using ColorGroups = std::vector<std::pair<int, std::vector<int>>>;
ColorGroups GroupByColor(const std::vector<int>& order, const std::vector<int>& colors);
// The colours of `order`'s positions.
std::vector<int> ColorsOf(const std::vector<int>& order, const std::vector<int>& colors);

// The new order as positions of the current blocks (bottom first), given their colours: the
// most demanded colour's run on top and the other runs below it in random order. An order
// equal to the current colours is regrouped at random up to three times.
template <class Random>
std::vector<int> GetShuffledOrder(const std::vector<int>& colors, const ColorDemand& demand, Random& random) {
    std::vector<int> original;
    for (int i = 0; i < static_cast<int>(colors.size()); ++i) original.push_back(i);
    ColorGroups groups = GroupByColor(original, colors);

    ColorDemand byTotal = demand;
    std::stable_sort(byTotal.begin(), byTotal.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int> list;
    for (const auto& entry : byTotal) {
        const int color = entry.first;  // a plain name: clang 14 cannot capture a structured binding
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == color; });
        if (it == groups.end()) continue;
        list = it->second;
        groups.erase(it);
        break;
    }
    random.Shuffle(groups);
    for (const auto& group : groups) list.insert(list.end(), group.second.begin(), group.second.end());
    std::reverse(list.begin(), list.end());

    for (int attempt = 0; attempt < 3 && ColorsOf(list, colors) == colors; ++attempt) {
        ColorGroups regroup = GroupByColor(list, colors);
        random.Shuffle(regroup);
        list.clear();
        for (auto& group : regroup) {
            random.Shuffle(group.second);
            list.insert(list.end(), group.second.begin(), group.second.end());
        }
    }
    return list;
}

}  // namespace KelvadoPuzzle
