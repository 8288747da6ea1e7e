#pragma once
// What the box asks of its animations, and its busy flags. The board declares it so it needs
// no animation code; the animation bundle on the box (`BlockAnimationController`) implements
// it, and the box finds it among its sibling components at creation.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace KelvadoPuzzle {

class BlockController;

class BoxAnimations : public engine::Component {
public:
    // True while blocks fly into the box or its matches resolve.
    bool BlockIsLocked = false;
    // From a shuffle's start until its new order is in place: the box takes no blocks then.
    bool IsShuffling = false;

    virtual void OnSelected() = 0;
    virtual void OnSelectionCanceled() = 0;
    virtual void OnShuffleAnim(std::function<void()> onComplete) = 0;

    // Each completes when its animation completes, and fails with its error.
    virtual engine::Task<> StartAnimationChain(int transferBlocks, int remainingBlocks, int totalBlocksBeforeTransfer,
                                               engine::Ref<BlockController> targetBlock) = 0;
    virtual engine::Task<> MatchThreeBlocksAnimation(int count, int startIndex,
                                                     engine::Ref<BlockController> targetBlock) = 0;
    virtual engine::Task<> RecalculateAndAnimateStackPositions(engine::Ref<BlockController> targetBlock) = 0;
};

}  // namespace KelvadoPuzzle
