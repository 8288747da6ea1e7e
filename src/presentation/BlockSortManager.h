#pragma once
// Drawing order of the boxes a shuffle cannot change (empty, one block, two of one colour, or
// locked): they are drawn behind the booster's overlay and ignore taps while it runs.

namespace KelvadoPuzzle {

class BlockSortManager {
public:
    static void ChangeBlockSortOrder();
    static void ResetBlockSortOrder();
};

}  // namespace KelvadoPuzzle
