#pragma once
// The shuffle booster's work on one box: the undo log is emptied (its moves no longer match
// the board) and the box's shuffle animation regroups the blocks, then any run of three it
// made is resolved. The order rules and the animation are the board's (ShuffleAnimation.h).

namespace KelvadoPuzzle {

class BlockController;

// False (and nothing happens) when the box is busy.
bool ApplyOnSuffle(BlockController& box);

}  // namespace KelvadoPuzzle
