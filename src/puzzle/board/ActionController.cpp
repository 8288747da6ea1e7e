/*
 * Turns taps into selections and moves. Update filters out taps that must not reach the board,
 * casts a ray and passes the box it hits to HandleBoxTap, which reads FirstBlock to decide between
 * selecting, transferring and cancelling. A busy box goes to SelectWhenFree, a coroutine that sets
 * FirstBlock some frames later, so the selection can change outside a tap.
 */
#include "src/puzzle/board/ActionController.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Physics2D.h"
#include "src/puzzle/board/BlockAnimationSpeedUp.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BoxAnimations.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/level/BoardBoosters.h"

namespace KelvadoPuzzle {
namespace {

engine::Input* InputOf(engine::App& app) { return &engine::Input::For(app); }

bool IsFull(const BlockData& data) { return data.NumberOfTotalBlocks() >= data.BlockLimit(); }

}  // namespace

// A pressed touch wins over the mouse. With neither, the point keeps its default value, and
// without a camera an empty ray is returned.
engine::Ray ActionController::GetRay() const {
    engine::Input& input = *InputOf(app());
    engine::Vec2 point;
    if (input.touchSupported() && input.primaryTouchPressed()) point = input.primaryTouchPosition();
    else if (input.mousePresent()) point = input.mousePosition();
    if (!_camera) return {};
    return _camera->ScreenPointToRay(point);
}

void ActionController::Update() {
    engine::Input& input = *InputOf(app());
    if (!input.GetMouseButtonDown(0) && !input.primaryTouchPressedThisFrame()) return;
    if (GameManager::GetGameMode() == GameMode::Pause) return;
    // Running out of moves blocks taps only on levels with a move limit: a goal of 0 means that a
    // move count of 0 stops nothing.
    if (GameManager::MovesGoalScore() >= 1 && GameManager::MovesScore() == 0) return;

    // A tap on the UI drops the selection unless the element keeps it (booster buttons).
    if (engine::EventSystem* events = engine::EventSystem::current()) {
        engine::GameObject* selected = events->currentSelectedGameObject();
        if (events->IsPointerOverGameObject() && selected && !selected->CompareTag("IgnoreBlockCancel") && FirstBlock &&
            !SecondBlock)
            CancelSelection();
    }

    engine::RaycastHit2D hit = engine::Physics2D::GetRayIntersection(GetRay());
    BlockController* tapped = hit ? hit.gameObject()->GetComponent<BlockController>() : nullptr;
    if (tapped) HandleBoxTap(*tapped);
}

void ActionController::CancelSelection() {
    if (FirstBlock) FirstBlock->OnSelectionCanceled();
    FirstBlock.Reset();
    SecondBlock.Reset();
}

void ActionController::HandleBoxTap(BlockController& tapped) {
    // Recolor and Undo ignore box taps here, and Shuffle sends the tap to the boosters instead of
    // the selection, skipping boxes listed in BlockSortOrderList.
    GameMode mode = GameManager::GetGameMode();
    if (mode == GameMode::Recolor || mode == GameMode::Undo) return;
    if (mode == GameMode::Shuffle) {
        auto& excluded = GameManager::BlockSortOrderList;
        bool isExcluded = std::any_of(excluded.begin(), excluded.end(),
                                      [&](const engine::Ref<BlockController>& b) { return b.Get() == &tapped; });
        if (isExcluded) return;
        if (auto* boosters = engine::UseService<IBoardBoosters>()) boosters->ApplyToElement(tapped);
        return;
    }

    BlockData& t = tapped.Data();
    if (BlockController* source = FirstBlock.Get()) {
        // A box being shuffled refuses blocks like a locked box: its shuffle works on the
        // blocks it held when it began.
        if (source == &tapped || IsFull(t) || t.IsLocked() || tapped.AnimationController().IsShuffling) {
            CancelSelection();
            return;
        }
        // An empty box takes any colour; otherwise the top colours must be equal. Full, locked and
        // shuffling boxes were turned away above, so at least one block fits here. SecondBlock is
        // set just for the length of the StartBlockTransfer call.
        if (t.TopColorIndex() == source->Data().TopColorIndex() || t.NumberOfTotalBlocks() == 0) {
            SecondBlock = &tapped;
            source->StartBlockTransfer(tapped);
            FirstBlock.Reset();
            SecondBlock.Reset();
            return;
        }
        // A box with room but another top colour becomes the new selection, so the player needs no
        // extra tap to drop the old one.
        source->OnSelectionCanceled();
        FirstBlock = &tapped;
        tapped.OnSelection();
        return;
    }

    if (t.NumberOfTotalBlocks() == 0 || t.IsLocked()) return;
    // Cancelling the earlier wait first means that after taps on two busy boxes only the later one
    // can end up selected by its wait.
    if (_selectionCancellationTokenSource) _selectionCancellationTokenSource->Cancel();
    _selectionCancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
    if (!tapped.IsBusy()) {
        FirstBlock = &tapped;
        tapped.OnSelection();
        return;
    }
    SelectWhenFree(engine::Ref<BlockController>(&tapped), _selectionCancellationTokenSource->Token());
}

// Waits for the arriving blocks, then polls once a frame until the box is no longer busy. The Ref
// is tested again after each wait because the box may be destroyed in between. The token is looked
// at only inside the loop, so a cancel during SpeedUpActions takes effect once that wait has
// ended.
engine::Task<> ActionController::SelectWhenFree(engine::Ref<BlockController> tapped, engine::CancellationToken token) {
    try {
        if (!tapped) co_return;
        co_await tapped->SpeedUp().SpeedUpActions(engine::Ref<BlockData>(&tapped->Data()));
        while (true) {
            token.ThrowIfCancellationRequested();
            if (!tapped) co_return;
            if (!tapped->IsBusy()) break;
            co_await engine::NextFrame();
        }
        // Its blocks may have cleared meanwhile: an empty box is not selected (a transfer from
        // it would cost a move and move nothing).
        if (tapped->Data().NumberOfTotalBlocks() == 0 || tapped->Data().IsLocked()) co_return;
        FirstBlock = tapped;
        tapped->OnSelection();
    } catch (const engine::OperationCanceledException&) {
        engine::Log::Info("cancel catch");
    }
}

}  // namespace KelvadoPuzzle
