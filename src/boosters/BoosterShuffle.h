#pragma once
// The shuffle booster's work on one box: the new block order (one run per colour, the colour
// the other boxes' top runs want most on top), and the animation that spreads the blocks,
// re-seats them in that order and then resolves any run of three it made.

#include <functional>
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

// Empties the undo log and starts the box's shuffle; the box stays busy until the match check
// of the new order begins. False when the box cannot be shuffled now.
bool ApplyOnSuffle(BlockController& box);

// The shuffle animation of one box; onComplete runs once the blocks are in their new order.
void OnShuffleAnim(BlockController& box, std::function<void()> onComplete);

}  // namespace KelvadoPuzzle
