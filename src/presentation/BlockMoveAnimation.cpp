/*
 * Moves a run of blocks from this object's box into a target box and keeps the target locked
 * meanwhile. PlayMoveTween hands each block to the target's stack and starts one AnimateObject per
 * block, which waits for its turn and then follows the curve from FlightPath. When all flights are
 * over, the blocks that stayed behind are lowered. Boxes can vanish during a wait, so they are
 * checked again after it.
 */
#include "src/presentation/BlockMoveAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "src/presentation/BlockAnimationController.h"
#include "src/puzzle/board/BlockAnimationSpeedUp.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/level/BoardSound.h"

namespace KelvadoPuzzle {

void BlockMoveAnimation::Awake() { _blockValueHolder = GetComponent<BlockValueHolder>(); }

// The offset has the sign of the travel direction, so the middle points are passed in order both
// ways. From (0, 1) to (2, 0) it is min(1, 0.3) = 0.3, which puts them at x 0.7 and 1.3 and y 2.5.
std::vector<engine::Vec3> BlockMoveAnimation::FlightPath(engine::Vec3 from, engine::Vec3 to) {
    float m = std::min(std::fabs(from.x - to.x) * 0.5f, 0.3f);
    float a = to.x >= from.x ? m : -m;
    float mid = (from.x + to.x) / 2;
    float top = std::max(from.y, to.y) + 1.5f;
    return {from, {mid - a, top, -6}, {mid + a, top, -6}, to};
}

engine::Task<> BlockMoveAnimation::PlayMoveTween(int transferBlocks, int remainingBlocks,
                                                 int totalBlocksBeforeTransfer,
                                                 engine::Ref<BlockController> targetBlock) {
    BlockController* source = _blockValueHolder ? _blockValueHolder->Controller() : nullptr;
    if (!source || !targetBlock) co_return;
    BoardSound::Play("blockMove");
    targetBlock->AnimationController().BlockIsLocked = true;

    GameManager* gm = GameManager::Instance.Get();
    float pitch = gm ? gm->BlockYoffset() : 1.01f;
    float depth = gm ? gm->BlockZoffset() : 0.5f;
    int limit = targetBlock->Data().BlockLimit();
    int b = totalBlocksBeforeTransfer;
    int c = source->totalStackChild();
    engine::Transform* targetStack = targetBlock->getStack();
    std::vector<engine::Task<>> moves;
    for (int k = 0; k < transferBlocks; ++k) {
        // c is the count from before the transfer: with c = 5, k = 0, 1 takes blocks 4 and 3, so
        // the top block gets the lowest free cell.
        BlockStackController* block = source->BlockAt(c - 1 - k);
        if (!block || !targetStack) continue;
        block->transform().SetParent(targetStack, true);
        // Cells are centred on the stack's origin. With limit 4, b = 2, k = 0 and the fallback
        // pitch and depth, y is (2 - 1.5) * 1.01 = 0.505 and z is -1.5.
        engine::Vec3 cell(0, (static_cast<float>(b + k) - static_cast<float>(limit - 1) * 0.5f) * pitch,
                          -static_cast<float>(b + k + 1) * depth);
        moves.push_back(AnimateObject(block, cell, 0.05f * static_cast<float>(k), &targetBlock->Data()));
    }
    co_await engine::WhenAll(std::move(moves));
    if (!targetBlock) co_return;
    source = _blockValueHolder ? _blockValueHolder->Controller() : nullptr;

    // These tweens are not awaited, so the task can end while they still run.
    if (remainingBlocks > 0 && source) {
        int n = source->totalStackChild();
        for (int i = std::max(0, n - remainingBlocks); i < n; ++i) {
            if (BlockStackController* block = source->BlockAt(i))
                animTween = engine::Tween::LocalMoveY(&block->transform(), block->OriginalPosition.y, 0.3f)
                                .SetEase(engine::Ease::OutBack);
        }
    }
    // The lock stays on while other blocks of the target are still in action.
    if (!targetBlock->Data().HasActionBlocks()) targetBlock->AnimationController().BlockIsLocked = false;
}

engine::Task<> BlockMoveAnimation::AnimateObject(engine::Ref<BlockStackController> animObject, engine::Vec3 refPosition,
                                                 float delay, engine::Ref<BlockData> blockRefData) {
    co_await engine::Delay(std::round(delay * 1000.0f));
    if (!animObject) co_return;
    // Read after the reparenting, so the start and the cell are both in the target stack's
    // coordinates.
    engine::Vec3 from = animObject->transform().localPosition();
    engine::Tween tween = engine::Tween::LocalPath(&animObject->transform(), FlightPath(from, refPosition), 3.0f,
                                                   engine::PathOptions{10})
                              .SetEase(engine::Ease::OutQuad)
                              .SetUpdate(engine::UpdateType::Fixed);
    ApplySpeedRule(tween, *this, animTween, animObject, blockRefData, [animObject] {
        animObject->OriginalPosition = animObject->transform().localPosition();
    });
    co_await tween.AsTask();
}

}  // namespace KelvadoPuzzle
