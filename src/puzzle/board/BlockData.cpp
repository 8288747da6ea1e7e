/*
 * Keeps the list of a box's blocks that are still animating. Destroyed blocks are swept out
 * whenever the list is read, so adding and removing need not look for them.
 */
#include "src/puzzle/board/BlockData.h"

#include <algorithm>

#include "src/puzzle/board/BlockStackController.h"

namespace KelvadoPuzzle {

const std::vector<engine::Ref<BlockStackController>>& BlockData::ActionBlocks() {
    std::erase_if(_actionBlocks, [](const engine::Ref<BlockStackController>& b) { return !b; });
    return _actionBlocks;
}

void BlockData::AddActionBlock(BlockStackController& block) { _actionBlocks.emplace_back(&block); }

// Removes one entry at most: a block added twice needs two calls, and one that is not listed
// changes nothing.
void BlockData::RemoveActionBlock(const BlockStackController& block) {
    auto it = std::find_if(_actionBlocks.begin(), _actionBlocks.end(),
                           [&](const engine::Ref<BlockStackController>& b) { return b.Identity() == &block; });
    if (it != _actionBlocks.end()) _actionBlocks.erase(it);
}

}  // namespace KelvadoPuzzle
