/*
 * Passes the board's animation calls on to the selection, move and scale components of the same
 * object. What an absent component means depends on the call: selecting and cancelling do nothing,
 * a shuffle reports completion at once, and the awaited animations return a failed task. Awake has
 * to run before the first call, since it fills the references that are tested here.
 */
#include "src/presentation/BlockAnimationController.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "src/presentation/BlockMoveAnimation.h"
#include "src/presentation/BlockScaleAnimation.h"
#include "src/presentation/SelectionAnimation.h"

namespace KelvadoPuzzle {
namespace {
// The error travels inside the returned task, so it surfaces where the caller awaits it and not at
// the call.
engine::Task<> Missing(const char* what) {
    return engine::Task<>::FromException(std::make_exception_ptr(std::logic_error(what)));
}
}  // namespace

void BlockAnimationController::Awake() {
    _selection = GetComponent<SelectionAnimation>();
    _move = GetComponent<BlockMoveAnimation>();
    _scale = GetComponent<BlockScaleAnimation>();
}

void BlockAnimationController::OnSelected() {
    if (_selection) _selection->OnSelected();
}

void BlockAnimationController::OnSelectionCanceled() {
    if (_selection) _selection->OnSelectionCanceled();
}

// Without a selection animation the completion runs inside this call, so steps that depend on it
// are not held up.
void BlockAnimationController::OnShuffleAnim(std::function<void()> onComplete) {
    if (_selection) _selection->OnShuffleAnim(std::move(onComplete));
    else if (onComplete) onComplete();
}

engine::Task<> BlockAnimationController::StartAnimationChain(int transferBlocks, int remainingBlocks,
                                                             int totalBlocksBeforeTransfer,
                                                             engine::Ref<BlockController> targetBlock) {
    if (!_move) return Missing("the box has no move animation");
    return _move->PlayMoveTween(transferBlocks, remainingBlocks, totalBlocksBeforeTransfer, targetBlock);
}

engine::Task<> BlockAnimationController::MatchThreeBlocksAnimation(int count, int startIndex,
                                                                   engine::Ref<BlockController> targetBlock) {
    if (!_scale) return Missing("the box has no clear animation");
    return _scale->MatchThreeBlocksAnimation(count, startIndex, targetBlock);
}

engine::Task<> BlockAnimationController::RecalculateAndAnimateStackPositions(engine::Ref<BlockController> targetBlock) {
    if (!_selection) return Missing("the box has no selection animation");
    return _selection->RecalculateAndAnimateStackPositions(targetBlock);
}

}  // namespace KelvadoPuzzle
