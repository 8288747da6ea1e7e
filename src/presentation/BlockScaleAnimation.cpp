/*
 * Clears a run of blocks from a box by shrinking their sprites to nothing in one awaited sequence.
 * A first pass checks the positions of the run, and a second registers each block as in action,
 * moves it to the destroyed container and adds its tween. The task ends with the shrinking and
 * does not wait for the particles.
 */
#include "src/presentation/BlockScaleAnimation.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "src/puzzle/board/BlockAnimationSpeedUp.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/level/BoardSound.h"

namespace KelvadoPuzzle {

void BlockScaleAnimation::Awake() { _blockValueHolder = GetComponent<BlockValueHolder>(); }

engine::Task<> BlockScaleAnimation::MatchThreeBlocksAnimation(int count, int startIndex,
                                                              engine::Ref<BlockController> targetBlock) {
    if (!targetBlock) co_return;
    BlockController& box = *targetBlock;
    engine::Transform* container = box.DestroyedContainer();
    // The whole run must be there before anything moves, so a mismatch leaves the box intact.
    for (int i = startIndex; i > startIndex - count && i >= 0; --i) {
        if (!box.BlockAt(i) || !container)
            throw std::runtime_error("box " + std::to_string(box.Data().Index()) + " has no block at position " +
                                     std::to_string(i) + " to clear");
    }
    BoardSound::Play("blockMatch");
    engine::Sequence sequence = engine::Tween::Sequence();
    sequence.SetUpdate(engine::UpdateType::Fixed);
    int joined = 0;
    // Goes from the top down: startIndex 5 and count 3 visit 5, 4 and 3. Taking a block out leaves
    // the positions below it, which are still to come, unchanged.
    for (int i = startIndex; i > startIndex - count && i >= 0; --i) {
        BlockStackController* block = box.BlockAt(i);
        box.Data().AddActionBlock(*block);
        block->SetDestroyedContainer(*container);
        engine::Ref<BlockStackController> blockRef(block);
        engine::Ref<BlockData> data(&box.Data());
        engine::Transform& spriteTransform = block->BlockSprite() ? block->BlockSprite()->transform() : block->transform();
        engine::Tween tween = engine::Tween::Scale(&spriteTransform, 0.0f, 0.3f)
                                  .SetEase(engine::Ease::OutQuad)
                                  .SetUpdate(engine::UpdateType::Fixed);
        ApplySpeedRule(tween, *this, animTween, blockRef, data);
        // Joined tweens start together with the first one, so three blocks take 0.3 s and not 0.9
        // s.
        if (joined++ == 0) sequence.Append(tween);
        else sequence.Join(tween);
        block->PlayMatchPartical();
    }
    co_await sequence.AsTask();
}

}  // namespace KelvadoPuzzle
