/*
 * Refuses a busy box before touching the undo log, then starts the shuffle and leaves match
 * resolving to the animation's callback.
 */
#include "src/boosters/BoosterShuffle.h"

#include "src/presentation/BlockAnimationController.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/undo/UndoManager.h"

namespace KelvadoPuzzle {

bool ApplyOnSuffle(BlockController& box) {
    if (box.IsBusy()) return false;
    UndoManager::ResetUndoActions();
    // The box may be gone when the callback runs.
    engine::Ref<BlockController> ref(&box);
    box.AnimationController().OnShuffleAnim([ref] {
        if (ref) ref->IsMatchThreeBlocks(*ref);
    });
    return true;
}

}  // namespace KelvadoPuzzle
