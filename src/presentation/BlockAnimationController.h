#pragma once
// The box's animations behind the board's one interface (the busy flags live there): a box is
// busy while blocks fly into it or its matches resolve, and a tap selecting it as a source
// waits until it is free.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "src/puzzle/board/BoxAnimations.h"

namespace KelvadoPuzzle {

class BlockController;
class BlockMoveAnimation;
class BlockScaleAnimation;
class SelectionAnimation;

class BlockAnimationController : public BoxAnimations {
public:
    void OnSelected() override;
    void OnSelectionCanceled() override;
    void OnShuffleAnim(std::function<void()> onComplete) override;

    engine::Task<> StartAnimationChain(int transferBlocks, int remainingBlocks, int totalBlocksBeforeTransfer,
                                       engine::Ref<BlockController> targetBlock) override;
    engine::Task<> MatchThreeBlocksAnimation(int count, int startIndex, engine::Ref<BlockController> targetBlock) override;
    engine::Task<> RecalculateAndAnimateStackPositions(engine::Ref<BlockController> targetBlock) override;

protected:
    void Awake() override;

private:
    engine::Ref<SelectionAnimation> _selection;
    engine::Ref<BlockMoveAnimation> _move;
    engine::Ref<BlockScaleAnimation> _scale;
};

}  // namespace KelvadoPuzzle
