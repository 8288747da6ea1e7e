#pragma once
// Clear of a run: its blocks leave the stack for the box's destroyed container at once, shrink
// to nothing together while their particles play, and are deactivated when the particles end.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

namespace KelvadoPuzzle {

class BlockController;
class BlockValueHolder;

class BlockScaleAnimation : public engine::Component {
public:
    engine::Tween animTween;  // the tween started last

    // Fails (without touching the box) when a position of the run holds no block object.
    engine::Task<> MatchThreeBlocksAnimation(int count, int startIndex, engine::Ref<BlockController> targetBlock);

protected:
    void Awake() override;

private:
    engine::Ref<BlockValueHolder> _blockValueHolder;
};

}  // namespace KelvadoPuzzle
