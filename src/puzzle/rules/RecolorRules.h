#pragma once
// The recolor booster's choice of colours on the tally of blocks left per colour: the old
// colour is a random one that still has blocks, the new one a random other colour that still
// has blocks, or any other colour when none has. The old colour's blocks move to the new one
// in the tally. The random source is the caller's; it needs `Choose(const std::vector<T>&)`
// and `Shuffle(std::vector<T>&)`.

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace KelvadoPuzzle {

// Blocks left per colour.
using ColorTally = std::map<int, int>;

// (old, new) and the tally updated; (0, 0) and the tally untouched when there is no other
// colour; nothing when no colour has blocks left.
template <class Random>
std::optional<std::pair<int, int>> ChooseRecolor(ColorTally& tally, Random& random) {
    std::vector<int> candidates;
    for (const auto& [color, count] : tally)
        if (count > 0) candidates.push_back(color);
    if (candidates.empty()) return std::nullopt;
    int oldColor = random.Choose(candidates);
    std::vector<int> others;
    for (const auto& entry : tally)
        if (entry.first != oldColor) others.push_back(entry.first);
    if (others.empty()) return std::make_pair(0, 0);
    random.Shuffle(others);
    auto withBlocks = std::find_if(others.begin(), others.end(), [&](int c) { return tally[c] > 0; });
    int newColor = withBlocks != others.end() ? *withBlocks : random.Choose(others);
    tally[newColor] += tally[oldColor];
    tally[oldColor] = 0;
    return std::make_pair(oldColor, newColor);
}

}  // namespace KelvadoPuzzle
