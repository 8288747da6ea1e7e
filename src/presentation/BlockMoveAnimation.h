#pragma once
// Flight of a transfer: the moving blocks leave the source box's stack for the target's at once,
// rise above both stacks, cross in front of everything and drop into the target's free cells,
// 0.05 s apart; the part of the run that did not fit sinks back into the source.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

namespace KelvadoPuzzle {

class BlockController;
class BlockData;
class BlockStackController;
class BlockValueHolder;

class BlockMoveAnimation : public engine::Component {
public:
    engine::Tween animTween;  // the tween started last

    engine::Task<> PlayMoveTween(int transferBlocks, int remainingBlocks, int totalBlocksBeforeTransfer,
                                 engine::Ref<BlockController> targetBlock);
    engine::Task<> AnimateObject(engine::Ref<BlockStackController> animObject, engine::Vec3 refPosition, float delay,
                                 engine::Ref<BlockData> blockRefData);

    // The four points of a flight from `from` to `to` (local coordinates of the target stack).
    static std::vector<engine::Vec3> FlightPath(engine::Vec3 from, engine::Vec3 to);

protected:
    void Awake() override;

private:
    engine::Ref<BlockValueHolder> _blockValueHolder;
};

}  // namespace KelvadoPuzzle
