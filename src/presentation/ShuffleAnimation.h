#pragma once
// The shuffle of one box: the new block order (one run per colour, the colour the other boxes'
// top runs want most on top) and the spread-out offsets of its animation. The animation itself
// is SelectionAnimation::OnShuffleAnim: it spreads the blocks, re-seats them in the new order
// and keeps the box busy until then.

#include <utility>
#include <vector>

#include "engine/util/Random.h"

namespace KelvadoPuzzle {

class BlockController;

// Per colour, the summed top-run lengths of the other non-empty boxes, in first-met order.
using ColorDemand = std::vector<std::pair<int, int>>;
ColorDemand ShuffleDemand(const std::vector<const BlockController*>& boxes, const BlockController& self);

// The new order as positions of the current blocks (bottom first), given their colours.
std::vector<int> GetShuffledOrder(const std::vector<int>& colors, const ColorDemand& demand, engine::Random& random);

// Vertical offset of block i of n in the spread before the regrouping.
float ShuffleSpreadOffset(int i, int n);

}  // namespace KelvadoPuzzle
