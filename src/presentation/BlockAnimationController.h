#pragma once
// The box's animations behind one interface, and its busy flag: a box is busy while blocks fly
// into it or its matches resolve, and a tap selecting it as a source waits until it is free.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace KelvadoPuzzle {

class BlockController;
class BlockMoveAnimation;
class BlockScaleAnimation;
class SelectionAnimation;

class BlockAnimationController : public engine::Component {
public:
    bool BlockIsLocked = false;
    // From a shuffle's start until its new order is in place: the box takes no blocks then.
    bool IsShuffling = false;

    void OnSelected();
    void OnSelectionCanceled();
    void OnShuffleAnim(std::function<void()> onComplete);

    engine::Task<> StartAnimationChain(int transferBlocks, int remainingBlocks, int totalBlocksBeforeTransfer,
                                       engine::Ref<BlockController> targetBlock);
    engine::Task<> MatchThreeBlocksAnimation(int count, int startIndex, engine::Ref<BlockController> targetBlock);
    engine::Task<> RecalculateAndAnimateStackPositions(engine::Ref<BlockController> targetBlock);

protected:
    void Awake() override;

private:
    engine::Ref<SelectionAnimation> _selection;
    engine::Ref<BlockMoveAnimation> _move;
    engine::Ref<BlockScaleAnimation> _scale;
};

}  // namespace KelvadoPuzzle
