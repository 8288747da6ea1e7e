/*
 * Moves the blocks of a box up when it is selected, down when the selection is cancelled, and onto
 * their cells after the stack has changed. Lifting and lowering start their tweens and return,
 * while the re-seating gathers its tweens in a sequence that the caller can await.
 * OriginalPosition is the rest height that selection works from, so re-seating updates it for the
 * blocks it moves.
 */
#include "src/presentation/SelectionAnimation.h"

#include "engine/core/GameObject.h"
#include "src/puzzle/board/BlockAnimationSpeedUp.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelMakerCreateBlock.h"
#include "src/puzzle/level/BoardSound.h"

namespace KelvadoPuzzle {
namespace {
float Pitch() {
    GameManager* gm = GameManager::Instance.Get();
    return gm ? gm->BlockYoffset() : 1.01f;
}
}  // namespace

void SelectionAnimation::Awake() { _blockValueHolder = GetComponent<BlockValueHolder>(); }

void SelectionAnimation::OnSelected() {
    BlockController* box = _blockValueHolder ? _blockValueHolder->Controller() : nullptr;
    if (!box) return;
    int n = box->totalStackChild();
    int r = box->Data().NumberOfTopColorLayers();
    // The top block leads: a run of three starts after 0, 0.03 and 0.06 s with the default delay.
    // Heights are measured from OriginalPosition, so selecting again in mid-motion does not lift
    // the blocks further.
    for (int a = 0; a < r; ++a) {
        BlockStackController* block = box->BlockAt(n - 1 - a);
        if (!block) continue;
        animTween = engine::Tween::LocalMoveY(&block->transform(), block->OriginalPosition.y + Pitch(), animTime)
                        .SetEase(engine::Ease::OutCubic)
                        .SetDelay(delay * static_cast<float>(a));
    }
}

void SelectionAnimation::OnSelectionCanceled() {
    BlockController* box = _blockValueHolder ? _blockValueHolder->Controller() : nullptr;
    if (!box) return;
    BoardSound::Play("blockSet");
    int n = box->totalStackChild();
    int r = box->Data().NumberOfTopColorLayers();
    // The stagger here follows the stack index, not the place in the run. With n = 5 and r = 2,
    // blocks 3 and 4 wait 0.09 and 0.12 s, so the lower one goes first.
    for (int i = std::max(0, n - r); i < n; ++i) {
        BlockStackController* block = box->BlockAt(i);
        if (!block) continue;
        animTween = engine::Tween::LocalMoveY(&block->transform(), block->OriginalPosition.y, animTime)
                        .SetEase(engine::Ease::OutCubic)
                        .SetDelay(delay * static_cast<float>(i));
    }
}

engine::Task<> SelectionAnimation::RecalculateAndAnimateStackPositions(engine::Ref<BlockController> targetBlock) {
    if (!targetBlock) co_return;
    BlockController& box = *targetBlock;
    int limit = box.Data().BlockLimit();
    engine::Sequence sequence = engine::Tween::Sequence();
    sequence.SetUpdate(engine::UpdateType::Fixed);
    int joined = 0;
    for (int i = 0; i < box.totalStackChild(); ++i) {
        BlockStackController* block = box.BlockAt(i);
        if (!block) continue;
        engine::Vec3 p = CalculateStackPosition(i, limit);
        engine::Vec3 d = block->transform().localPosition() - p;
        // The limit is on the squared distance, so it means about 0.00001 units. Such a block is
        // snapped into place and is not registered as in action, since no tween will run for it.
        if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) {
            block->transform().SetLocalPosition(p);
            continue;
        }
        box.Data().AddActionBlock(*block);
        block->OriginalPosition = p;
        engine::Ref<BlockStackController> blockRef(block);
        engine::Ref<BlockData> data(&box.Data());
        engine::Tween tween = engine::Tween::LocalMoveY(&block->transform(), p.y, animTime)
                                  .SetEase(engine::Ease::OutBack)
                                  .SetDelay(delay * static_cast<float>(i))
                                  .SetUpdate(engine::UpdateType::Fixed);
        ApplySpeedRule(tween, *this, animTween, blockRef, data);
        if (joined++ == 0) sequence.Append(tween);
        else sequence.Join(tween);
    }
    // No block had to move, so the empty sequence is dropped and the task ends at once.
    if (joined == 0) {
        sequence.Kill();
        co_return;
    }
    co_await sequence.AsTask();
}

}  // namespace KelvadoPuzzle
