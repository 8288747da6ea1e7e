/*
 * Carries a colour change through the board in two separate steps: the objectives of locked boxes,
 * and the blocks with their boxes' data. RecolorBoard starts one shake task per matching block,
 * switches the box data without waiting for them, then polls once per frame until all are done.
 * Only then does it refresh the top colours and look for matches, so both see blocks already in
 * their new colour.
 */
#include "src/boosters/BoosterRecolor.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/BlockLockController.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"

namespace KelvadoPuzzle {

void RecolorLockedObjectives(int oldColor, int newColor) {
    for (auto& box : GameManager::BlockControllers) {
        if (!box || !box->Data().IsLocked()) continue;
        box->Data().UpdateLockedObjectivesColor(oldColor, newColor);
        if (BlockLockController* lock = box->LockContainer()) lock->UpdateLockedObjectives(box->Data().LockedObjectives());
    }
}

namespace {

engine::Task<> PlayShakeAnimation(engine::Ref<BlockStackController> block, int newColor) {
    BoardSound::Play("blockShake");
    engine::ShakeOptions options;
    options.vibrato = 10;
    options.randomness = 90;
    options.snapping = false;
    options.fadeOut = true;
    co_await engine::Tween::ShakePosition(&block->transform(), kRecolorShakeSeconds, {0.1f, 0.1f, 0}, options).AsTask();
    // The block can be destroyed during the shake, so the Ref is tested again before it is
    // touched.
    if (!block) co_return;
    block->SetData(newColor);
    block->PlayRecolorPartical();
}

}  // namespace

engine::Routine RecolorBoard(int oldColor, int newColor) {
    if (oldColor == newColor) co_return;  // no pair: nothing changes colour
    std::vector<engine::Ref<BlockController>> changed;
    std::vector<engine::Task<>> shakes;
    for (auto& box : GameManager::BlockControllers) {
        if (!box) continue;
        BlockData& data = box->Data();
        const auto& colors = data.BlockColorsIndex();
        // Boxes whose data lacks the old colour are skipped before their blocks are walked.
        if (std::find(colors.begin(), colors.end(), oldColor) == colors.end()) continue;
        for (int i = 0; i < box->totalStackChild(); ++i) {
            BlockStackController* block = box->BlockAt(i);
            if (!block || block->Index() != oldColor) continue;
            // A box with several matching blocks is listed once, so it is resolved once at the
            // end.
            if (std::find(changed.begin(), changed.end(), box) == changed.end()) changed.push_back(box);
            shakes.push_back(PlayShakeAnimation(engine::Ref<BlockStackController>(block), newColor));
        }
        // From here until the shakes end, the data holds the new colour while the blocks still
        // show the old one. The top layers are recounted after the replacement because the count
        // reads this data.
        data.ReplaceColor(oldColor, newColor);
        box->ColorController().FindNumberOfTopLayers(data);
    }
    engine::Task<> all = engine::WhenAll(std::move(shakes));
    while (!all.IsCompleted()) co_await engine::NextFrame();
    for (auto& box : changed) {
        // Boxes may have gone while the shakes ran.
        if (!box) continue;
        box->UpdateTopColorVisibility();
        box->IsMatchThreeBlocks(*box);
    }
}

}  // namespace KelvadoPuzzle
