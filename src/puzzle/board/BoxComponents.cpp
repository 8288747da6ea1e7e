/*
 * Applies transfers and match removals to a box's colour list through the shared rules, and
 * gathers the box's sibling components for the animations. Both colour operations return false
 * when the box has no BlockData or the rules refuse the change, and a refusal is logged as well.
 */
#include "src/puzzle/board/BoxComponents.h"

#include "engine//core/Log.h"
#include "engine/core/GameObject.h"
#include "src/puzzle/board/BlockAnimationSpeedUp.h"
#include "src/puzzle/board/BlockController.h"

namespace KelvadoPuzzle {

bool BlockColorController::UpdateColorValues(BlockData& source, int transferBlocks) {
    if (!_blockData) return false;
    // The namespace is needed: a bare name would find this member function, not the shared rule.
    // This box is the receiver, so its own state comes first.
    if (!KelvadoPuzzle::UpdateColorValues(_blockData->State(), source.State(), transferBlocks)) {
        engine::Log::Error("[BlockColorController]: a transfer of {0} blocks from box {1} into box {2} does not fit",
                           transferBlocks, source.Index(), _blockData->Index());
        return false;
    }
    return true;
}

bool BlockColorController::UpdateColorValuesOfMatchBlocks(std::vector<MatchGroup>& matchGroups) {
    if (!_blockData) return false;
    if (!KelvadoPuzzle::UpdateColorValuesOfMatchBlocks(_blockData->State(), matchGroups)) {
        engine::Log::Error("[BlockColorController]: a match group does not fit box {0}", _blockData->Index());
        return false;
    }
    return true;
}

void BlockValueHolder::Awake() {
    _blockData = GetComponent<BlockData>();
    _blockController = GetComponent<BlockController>();
    _speedUp = GetComponent<BlockAnimationSpeedUp>();
    _colorController = GetComponent<BlockColorController>();
    _transferController = GetComponent<BlockTransferController>();
}

}  // namespace KelvadoPuzzle
