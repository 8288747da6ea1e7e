/*
 * Regroups one box on the screen and in its data. OnShuffleAnim marks the box busy and starts
 * ShuffleRoutine on it, which records the cells, spreads the blocks, waits, asks the shuffle rule
 * for a new order and then rebuilds the colour list together with the block objects. Model and
 * objects have to change in the same step, because both are addressed by the same stack index.
 */
#include "src/presentation/ShuffleAnimation.h"

#include <algorithm>
#include <functional>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/tween/Tween.h"
#include "engine/util/Random.h"
#include "src/presentation/BlockAnimationController.h"
#include "src/presentation/SelectionAnimation.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelMakerCreateBlock.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/rules/ShuffleRules.h"

namespace KelvadoPuzzle {
namespace {

engine::Routine ShuffleRoutine(engine::Ref<BlockController> box, std::function<void()> onComplete) {
    BlockController& b = *box;
    int n = b.totalStackChild();
    std::vector<engine::Vec3> positions;
    for (int i = 0; i < n; ++i) {
        BlockStackController* block = b.BlockAt(i);
        // A missing block still gets an entry, which keeps the list aligned with the stack
        // indexes.
        positions.push_back(block ? block->transform().localPosition() : engine::Vec3());
        if (!block) continue;
        float y = block->transform().localPosition().y + ShuffleSpreadOffset(i, n);
        engine::Tween::LocalMoveY(&block->transform(), y, 0.2f).SetEase(engine::Ease::OutQuad);
    }
    // Frame by frame, so the box stays busy even when a caller's match check ran meanwhile.
    for (double waited = 0; waited < 0.25;) {
        co_await engine::NextFrame();
        if (!box) co_return;
        box->AnimationController().BlockIsLocked = true;
        waited += box->app().time().unscaledDeltaTime();
    }

    // The box was busy meanwhile, so its blocks are still the ones recorded above.
    std::vector<int> colors = b.Data().BlockColorsIndex();
    // Taking the smaller count keeps every index below valid for both the block objects and the
    // colours.
    n = std::min<int>(b.totalStackChild(), static_cast<int>(colors.size()));
    colors.resize(static_cast<std::size_t>(n));
    BoardState board;
    int self = -1;
    for (auto& other : GameManager::BlockControllers) {
        if (other.Get() == &b) self = static_cast<int>(board.boxes.size());
        // An empty slot is added as an empty box, so positions on this board match those in
        // BlockControllers.
        board.boxes.push_back(other ? other->Data().State() : BoxState{});
    }
    std::vector<int> order = GetShuffledOrder(colors, ShuffleDemand(board, self), engine::GameRandom());

    // Objects and covers are collected before anything is reordered, because clearing the colours
    // and changing sibling indexes would alter what a later lookup finds.
    std::vector<BlockStackController*> blocks;
    std::vector<bool> covered;  // a shuffle reveals nothing: each block keeps its cover in the model
    for (int i = 0; i < n; ++i) {
        blocks.push_back(b.BlockAt(i));
        covered.push_back(b.Data().State().IsHidden(i));
    }
    b.Data().ClearBlockColorsIndex();
    for (int j = 0; j < n; ++j) {
        // order[j] is the old position of the block that goes to cell j. With order {2, 0, 1},
        // cell 0 receives old block 2 along with its colour and cover.
        auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(j)]);
        BlockStackController* block = blocks[from];
        b.Data().AddBlockColor(colors[from], covered[from]);
        if (!block) continue;
        block->transform().SetSiblingIndex(j);
        block->OriginalPosition = positions[static_cast<std::size_t>(j)];
        engine::Tween::LocalMove(&block->transform(), positions[static_cast<std::size_t>(j)], 0.3f)
            .SetEase(engine::Ease::OutBack);
    }
    // The top run is counted from the rebuilt colours, and before onComplete, so the callback
    // finds the new count.
    b.ColorController().FindNumberOfTopLayers(b.Data());
    b.AnimationController().IsShuffling = false;
    if (onComplete) onComplete();
}

}  // namespace

// Offsets grow by 0.3 per step from the middle block: n = 5 gives -0.6, -0.3, 0, 0.3, 0.6. Two
// blocks are a special case, as the general rule would leave the upper one at 0.
float ShuffleSpreadOffset(int i, int n) {
    if (n == 2) return i == 0 ? -0.3f : 0.3f;
    int m = n / 2;
    if (i < m) return -0.3f * static_cast<float>(m - i);
    if (i > m) return 0.3f * static_cast<float>(i - m);
    return 0.0f;
}

void SelectionAnimation::OnShuffleAnim(std::function<void()> onComplete) {
    BoardSound::Play("shuffle");
    // Without its box there is nothing to regroup, and nothing to resolve afterwards.
    BlockController* box = _blockValueHolder ? _blockValueHolder->Controller() : nullptr;
    if (!box) return;
    // Both flags go up before the routine starts, so the box is already busy when this call
    // returns.
    box->AnimationController().BlockIsLocked = true;
    box->AnimationController().IsShuffling = true;
    box->StartCoroutine(ShuffleRoutine(engine::Ref<BlockController>(box), std::move(onComplete)));
}

}  // namespace KelvadoPuzzle
