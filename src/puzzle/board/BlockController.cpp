/*
 * Carries a move from start to finish. StartBlockTransfer changes both models at once and starts
 * the animation; when that ends, the source uncovers its new top run and has the target resolve
 * its matches, round after round, until no group is left. Only then does the mode return to
 * Playing and the stuck-board test run. Models run ahead of the block objects during animations,
 * so positions in the two may differ, and coroutines hold boxes by Ref because a box can vanish
 * between frames.
 */
#include "src/puzzle/board/BlockController.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/puzzle/board/BlockAnimationSpeedUp.h"
#include "src/puzzle/board/BlockLockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/BoxAnimations.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/level/BoardBoosters.h"
#include "src/puzzle/level/PageFramework.h"
#include "src/puzzle/level/UndoLog.h"

namespace KelvadoPuzzle {

// The accessors that return references dereference these lookups unchecked, so the data, colour,
// transfer, animation and speed-up components must all sit on this object. The collider and the
// sprite may be missing.
void BlockController::Awake() {
    _blockData = GetComponent<BlockData>();
    _colorController = GetComponent<BlockColorController>();
    _transferController = GetComponent<BlockTransferController>();
    _animationController = GetComponent<BoxAnimations>();
    _speedUp = GetComponent<BlockAnimationSpeedUp>();
    _collider = GetComponent<engine::BoxCollider2D>();
    _boxSprite = GetComponent<engine::SpriteRenderer>();
}

int BlockController::totalStackChild() const { return stackObject ? stackObject->transform().childCount() : 0; }

engine::Transform* BlockController::getStack() const { return stackObject ? &stackObject->transform() : nullptr; }

// Position 0 is the bottom block and totalStackChild() - 1 the top one, the same order as the
// colours in the model.
BlockStackController* BlockController::BlockAt(int position) const {
    engine::Transform* stack = getStack();
    engine::Transform* child = stack ? stack->GetChild(position) : nullptr;
    return child ? child->gameObject().GetComponent<BlockStackController>() : nullptr;
}

// Busy means that matches or animations hold the box; it is separate from Data().IsLocked(), the
// lock opened by objectives.
bool BlockController::IsBusy() const { return _animationController && _animationController->BlockIsLocked; }

void BlockController::OnSelection() {
    AnimationController().OnSelected();
    Selected.Raise();
}

void BlockController::OnSelectionCanceled() {
    AnimationController().OnSelectionCanceled();
    DeSelected.Raise();
}

void BlockController::SetColliderState(bool isEnabled) {
    if (_collider) _collider->SetEnabled(isEnabled);
}

void BlockController::ShowValidationIcon(bool isCorrect) {
    if (!guideImage) return;
    if (auto* sprite = guideImage->GetComponent<engine::SpriteRenderer>())
        sprite->SetSprite(isCorrect ? checkSprite : crossSprite);
    guideImage->SetActive(true);
}

void BlockController::HideIcons() {
    if (guideImage) guideImage->SetActive(false);
}

void BlockController::StartBlockTransfer(BlockController& targetBlock) {
    GameManager::SetGameMode(GameMode::BlockAnimating);
    BlockData& source = Data();
    BlockData& target = targetBlock.Data();
    // Both counts are read before UpdateColorValues changes the models, as the animation needs the
    // state from before the move.
    int before = target.NumberOfTotalBlocks();
    int runBefore = source.NumberOfTopColorLayers();
    // The run is cut to the free room: a run of 3 into a box holding 8 of 10 moves 2 and leaves 1
    // behind. The outer max keeps the count from going negative.
    int n = std::max(0, std::min(runBefore, target.BlockLimit() - before));
    TransferController().NumberOfColorsToTransfer = n;

    int c = totalStackChild();
    // Moving blocks are taken from the top down while they are still children of this box, and are
    // listed on the target so that a tap on it waits for them to land.
    for (int k = 0; k < n; ++k) {
        if (BlockStackController* block = BlockAt(c - 1 - k)) target.AddActionBlock(*block);
    }
    targetBlock.ColorController().UpdateColorValues(source, n);
    GameManager::SetMovesScore(GameManager::MovesScore() - 1);
    // The undo entry reads the target's top colour after the update, since an empty target had no
    // colour of its own before the move.
    if (auto* undo = engine::UseService<IUndoLog>()) undo->AddMove(*this, targetBlock, n, target.TopColorIndex());

    engine::Ref<BlockController> self(this);
    engine::Ref<BlockController> targetRef(&targetBlock);
    StartCoroutine(WaitForAnimation(n, runBefore - n, before, targetRef, [self, targetRef] {
        if (!self) return;
        self->UpdateTopColorVisibility();
        if (targetRef) self->IsMatchThreeBlocks(*targetRef);
    }));
    OnBlockTransfer.Raise();
}

engine::Routine BlockController::WaitForAnimation(int transferBlocks, int remainingBlocks,
                                                  int totalBlocksBeforeTransfer,
                                                  engine::Ref<BlockController> targetBlock,
                                                  std::function<void()> onComplete) {
    engine::Task<> chain =
        AnimationController().StartAnimationChain(transferBlocks, remainingBlocks, totalBlocksBeforeTransfer, targetBlock);
    // Polled with a loop: a lambda capturing a local inside the co_await operand loses the local
    // under g++ 12 (the capture moves from it).
    while (!chain.IsCompleted()) co_await engine::NextFrame();
    // A failed animation is logged but onComplete still runs. Skipping it would leave the mode at
    // BlockAnimating and the target's matches unresolved, as the models have already changed.
    if (chain.IsFaulted()) engine::Log::Error("[BlockController]: move animation failed: {0}", chain.ErrorMessage());
    if (onComplete) onComplete();
}

void BlockController::IsMatchThreeBlocks(BlockController& targetBlock) {
    // The target is marked busy before the coroutine starts, so a tap in the meantime waits
    // instead of selecting a box whose blocks are about to clear. The coroutine itself runs on the
    // source box.
    targetBlock.AnimationController().BlockIsLocked = true;
    StartCoroutine(RunMatchThreeBlocks(engine::Ref<BlockController>(&targetBlock)));
}

engine::Routine BlockController::RunMatchThreeBlocks(engine::Ref<BlockController> targetBlock) {
    engine::Task<> resolution = IsMatchThreeBlocksTask(targetBlock);
    while (!resolution.IsCompleted()) co_await engine::NextFrame();
    if (resolution.IsFaulted()) {
        engine::Log::Error("Error in IsMatchThreeBlocks: {0}", resolution.ErrorMessage());
        // The box must not stay busy for ever: end the resolution as one that found nothing.
        if (targetBlock) {
            targetBlock->AnimationController().BlockIsLocked = false;
            GameManager::SetGameMode(GameMode::Playing);
            targetBlock->CheckIsAnyBlockColorMatch();
        }
    }
    // Clearing can bring a covered block to the top, so the new top run is uncovered once the last
    // round is over.
    if (targetBlock) targetBlock->UpdateTopColorVisibility();
}

// Resolves one round and calls itself for the next, because blocks that close up after a clear can
// form new groups. The round that finds none ends the chain: it frees the box, returns to Playing
// and then checks whether any move is left.
engine::Task<> BlockController::IsMatchThreeBlocksTask(engine::Ref<BlockController> targetBlock) {
    if (!targetBlock) co_return;
    BlockController& t = *targetBlock;
    std::vector<MatchGroup> groups = t.ColorController().FindAllMatchThreeGroups(t.Data());
    if (groups.empty()) {
        t.AnimationController().BlockIsLocked = false;
        GameManager::SetGameMode(GameMode::Playing);
        t.CheckIsAnyBlockColorMatch();
        co_return;
    }

    // Colours are read before anything is removed; the removal sorts the groups highest first.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const MatchGroup& a, const MatchGroup& b) { return a.startIndex > b.startIndex; });
    // Filled after the sort so that colors[g] belongs to groups[g]. A group's startIndex is its
    // highest position: with groups of 3 at 8 and 4, taking out 6 to 8 leaves positions 2 to 4
    // where they were.
    std::vector<int> colors;
    for (const auto& group : groups) colors.push_back(t.Data().BlockColorsIndex()[group.startIndex]);
    t.ColorController().UpdateColorValuesOfMatchBlocks(groups);

    std::vector<engine::Task<>> clears;
    // All groups of the round clear side by side; the goal counters and lock countdowns change at
    // once, without waiting for the animations.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const MatchGroup& group = groups[g];
        t.UpdateColorVisibility(group.count, group.startIndex);
        clears.push_back(t.AnimationController().MatchThreeBlocksAnimation(group.count, group.startIndex, targetBlock));
        GameManager::SetBlockScore(GameManager::BlockScore() - group.count);
        LevelManager::UpdateColorIndexWithCount(colors[g], -group.count);
        t.UpdateLockContainer(colors[g], group.count);
    }
    co_await engine::WhenAll(std::move(clears));
    // The plain reference t may dangle after a wait, so from here on the box is reached only
    // through the Ref, tested after each step.
    if (!targetBlock) co_return;
    co_await targetBlock->AnimationController().RecalculateAndAnimateStackPositions(targetBlock);
    if (!targetBlock) co_return;
    co_await IsMatchThreeBlocksTask(targetBlock);
}

// Callers check IsInvisible first, so a block lowers the hidden counter just once.
void BlockController::Reveal(BlockStackController& block, int position, bool inModel) {
    block.SetInvisible(false);
    if (inModel) Data().State().Reveal(position);
    GameManager::SetInvisibleScore(GameManager::InvisibleScore() - 1);
}

// Walks down from the top object: 6 objects with a run of 2 visit positions 5 and 4. The colour
// comparison skips an object that does not match the model's top colour.
void BlockController::UpdateTopColorVisibility() {
    int n = totalStackChild();
    int run = Data().NumberOfTopColorLayers();
    int top = Data().TopColorIndex();
    for (int p = n - 1; p >= n - run && p >= 0; --p) {
        BlockStackController* block = BlockAt(p);
        if (block && block->IsInvisible() && block->Index() == top) Reveal(*block, p, true);
    }
}

// Counts down from the group's highest position: a count of 3 from 7 visits 7, 6 and 5.
void BlockController::UpdateColorVisibility(int count, int startIndex) {
    // Runs on a cleared group, whose colours (and covers) have already left the box's model:
    // the model's entry at these positions now belongs to a block that closed down from above.
    for (int p = startIndex; p > startIndex - count && p >= 0; --p) {
        BlockStackController* block = BlockAt(p);
        if (block && block->IsInvisible()) Reveal(*block, p, false);
    }
}

// A match counts only for locked boxes that still need blocks of this colour; objectives already
// down to 0 are passed over.
void BlockController::UpdateLockContainer(int colorIndex, int matchCount) {
    auto boxes = GameManager::BlockControllers;  // a copy: a handler may rebuild the board
    for (auto& box : boxes) {
        if (!box || !box->Data().IsLocked() || box->Data().LockedObjectives().empty()) continue;
        const auto& objectives = box->Data().LockedObjectives();
        bool needs = std::any_of(objectives.begin(), objectives.end(), [&](const TotalObjective& o) {
            return o.objective == colorIndex && o.count > 0;
        });
        if (needs && box->LockContainer()) box->LockContainer()->OnColorMatched(box->Data(), colorIndex, matchCount);
    }
}

void BlockController::CheckIsAnyBlockColorMatch() {
    LevelManager* levelManager = LevelManager::Instance.Get();
    // Without a LevelManager instance the same question is put to the current list of boxes.
    bool available = levelManager ? levelManager->IsMatchAvailable() : LevelManager::IsMatchAvailableOn(GameManager::BlockControllers);
    if (available) return;
    if (IPageFramework* pages = engine::UseService<IPageFramework>()) pages->ShowOutOfMovesPopup(LevelFailedType::NoColorMatch);
}

void BlockController::ApplyOnSuffle() {
    // The shuffle booster's step runs the animation and resolves the box's matches once the new
    // order is in place; resolving here as well would clear runs of the old order at once.
    if (auto* boosters = engine::UseService<IBoardBoosters>()) boosters->ShuffleBox(*this);
}

}  // namespace KelvadoPuzzle
