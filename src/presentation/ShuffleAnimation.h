#pragma once
// The shuffle of one box on the screen: the spread-out offsets of its animation. The new block
// order is the shuffle rule's (src/puzzle/rules/ShuffleRules.h). The animation itself is
// SelectionAnimation::OnShuffleAnim: it spreads the blocks, re-seats them in the new order and
// keeps the box busy until then.

namespace KelvadoPuzzle {

// Vertical offset of block i of n in the spread before the regrouping.
float ShuffleSpreadOffset(int i, int n);

}  // namespace KelvadoPuzzle
