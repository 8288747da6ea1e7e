/*
 * Supplies the counting and grouping that the header's GetShuffledOrder builds on: how many top
 * blocks of each colour the other boxes show, and which positions of a box share a colour.
 * ColorsOf turns an order back into colours, so two orders that look alike can be recognised.
 */
#include "src/puzzle/rules/ShuffleRules.h"

namespace KelvadoPuzzle {

ColorDemand ShuffleDemand(const BoardState& board, int box) {
    ColorDemand demand;
    for (int i = 0; i < static_cast<int>(board.boxes.size()); ++i) {
        const BoxState& other = board.boxes[static_cast<std::size_t>(i)];
        if (i == box || other.topColorIndex == kNoColor) continue;
        int color = other.topColorIndex;
        // The linear search keeps first-met order, which the later stable sort uses to break ties:
        // tops of 2 of colour 7, 3 of colour 4 and 1 of colour 7 give {7, 3}, {4, 3}, so 7 wins.
        auto it = std::find_if(demand.begin(), demand.end(), [&](const auto& d) { return d.first == color; });
        if (it == demand.end()) demand.push_back({color, other.numberOfTopColorLayers});
        else it->second += other.numberOfTopColorLayers;
    }
    return demand;
}

ColorGroups GroupByColor(const std::vector<int>& order, const std::vector<int>& colors) {
    ColorGroups groups;
    // Colours 1, 2, 1, 3 in order 0..3 give 1: [0, 2], 2: [1], 3: [3].
    for (int position : order) {
        int color = colors[static_cast<std::size_t>(position)];
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == color; });
        if (it == groups.end()) groups.push_back({color, {position}});
        else it->second.push_back(position);
    }
    return groups;
}

std::vector<int> ColorsOf(const std::vector<int>& order, const std::vector<int>& colors) {
    std::vector<int> result;
    for (int position : order) result.push_back(colors[static_cast<std::size_t>(position)]);
    return result;
}

}  // namespace KelvadoPuzzle
