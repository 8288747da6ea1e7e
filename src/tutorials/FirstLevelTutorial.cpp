/*
 * Scripts the first level as two guided moves: box 0 to box 1, then box 2 to box 1.
 * StartTutorial() only waits for a level to load; OnLevelLoaded() picks the boxes, and from then
 * on the source box's own events drive the steps. Selecting it moves the highlight to the target,
 * dropping it moves the highlight back, and a transfer advances the count. After the second move
 * every box takes taps again, and completing the level tears everything down and writes the
 * record.
 */
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/board/LevelTopBar.h"
#include "src/tutorials/LevelTutorials.h"
#include "src/tutorials/TutorialController.h"
#include "src/tutorials/TutorialOverlayPopup.h"

namespace KelvadoPuzzle {
namespace {

// Does nothing when there is no game manager or it has no canvas.
void SetMainCanvasOrder(int order) {
    GameManager* gm = GameManager::Instance.Get();
    if (engine::Canvas* canvas = gm ? gm->MainCanvas() : nullptr) canvas->SetSortingOrder(order);
}

}  // namespace

// Every subscription is replaced, never added twice: a second start (re-entering level 1) or a
// rebuilt board (a retry) must not run the handlers twice or keep a stale step.
void FirstLevelTutorial::StartTutorial() {
    count = 0;
    engine::Ref<FirstLevelTutorial> self(this);
    _levelLoaded = LevelManager::LevelLoaded.Subscribe(*this, [self] { if (self) self->OnLevelLoaded(); });
    _levelComplete = EventManager::OpenLevelComplete.Subscribe(*this, [self] { if (self) self->OnLevelComplete(); });
}

void FirstLevelTutorial::OnLevelLoaded() {
    // On a retry the connections still belong to the previous board's boxes, so they are dropped
    // before the new ones are looked up.
    UnwatchBlock();
    count = 0;
    firstBlock = GameManager::BoxAt(0);
    secondBlock = GameManager::BoxAt(1);
    // Box 2 is checked here too, although it is not used until the second step, so the script
    // cannot start on a board where it would run out of boxes.
    if (!firstBlock || !secondBlock || !GameManager::BoxAt(2)) {
        // Not a board the script fits: leave it playable.
        EnableAllBlock();
        return;
    }
    // Lowers the main canvas for the length of the script; OnLevelComplete() sets it back to 0.
    SetMainCanvasOrder(-1);
    WatchFirstBlock();
    HighlightFirstBox();
    if (LevelTopBar* bar = LevelTopBar::Instance.Get()) bar->HighlightCanvas();
    TutorialController::StartTutorial();
}

// Only the source box is watched; the target needs no handlers because the transfer is reported by
// the source.
void FirstLevelTutorial::WatchFirstBlock() {
    BlockController* box = firstBlock.Get();
    if (!box) return;
    engine::Ref<FirstLevelTutorial> self(this);
    _transfer = box->OnBlockTransfer.Subscribe(*this, [self] { if (self) self->OnBlockTransfer(); });
    _selected = box->Selected.Subscribe(*this, [self] { if (self) self->OnBlockSelected(); });
    _deselected = box->DeSelected.Subscribe(*this, [self] { if (self) self->OnBlockDeselected(); });
}

void FirstLevelTutorial::UnwatchBlock() {
    _selected.Disconnect();
    _deselected.Disconnect();
    _transfer.Disconnect();
}

void FirstLevelTutorial::HighlightFirstBox() {
    EnableOnlyThisBlock(firstBlock.Get());
    TutorialOverlayPopup* overlay = TutorialController::Overlay();
    if (overlay && firstBlock) overlay->ActiveFirstTutorial(firstBlock->gameObject(), firstMessage, 1);
}

// The source stops taking taps here as well, so the highlighted target is the only box left that
// responds.
void FirstLevelTutorial::HighlightSecondsBox() {
    EnableOnlyThisBlock(secondBlock.Get());
    TutorialOverlayPopup* overlay = TutorialController::Overlay();
    if (overlay && secondBlock) overlay->ActiveFirstTutorial(secondBlock->gameObject(), secondMessage, 0);
}

void FirstLevelTutorial::OnBlockSelected() { HighlightSecondsBox(); }

// A selection dropped before the move (a tap the board refuses) points at the source again,
// rather than leaving only the target tappable with nothing selected.
void FirstLevelTutorial::OnBlockDeselected() { HighlightFirstBox(); }

void FirstLevelTutorial::OnBlockTransfer() {
    // Disconnected before the step changes, so a deselect raised by the old source after its move
    // cannot bring back the first highlight.
    UnwatchBlock();
    ++count;
    if (count == 1) {
        // The target stays box 1 and only the source changes. After the second transfer nothing is
        // watched any more, so the count stays at 2.
        firstBlock = GameManager::BoxAt(2);
        secondBlock = GameManager::BoxAt(1);
        WatchFirstBlock();
        HighlightFirstBox();
    } else if (count == 2) {
        ShowThirdMessage();
    }
}

void FirstLevelTutorial::ShowThirdMessage() {
    EnableAllBlock();
    TutorialOverlayPopup* overlay = TutorialController::Overlay();
    if (overlay && secondBlock) overlay->ActiveFirstTutorialMessage(secondBlock->gameObject(), thirdMessage);
}

void FirstLevelTutorial::OnLevelComplete() {
    // Without this, loading the next level would run the script again on its board.
    _levelLoaded.Disconnect();
    _levelComplete.Disconnect();
    UnwatchBlock();
    SetMainCanvasOrder(0);
    if (TutorialOverlayPopup* overlay = TutorialController::Overlay()) overlay->ResetAllObjects();
    FinishTutorial();
}

void FirstLevelTutorial::FinishTutorial() {
    TutorialController::FinishTutorial();
    WriteRecord();
}

// Passing null turns every box off, since no live box matches it.
void FirstLevelTutorial::EnableOnlyThisBlock(BlockController* box) {
    for (const engine::Ref<BlockController>& each : GameManager::BlockControllers)
        if (each) each->SetColliderState(each.Get() == box);
}

void FirstLevelTutorial::EnableAllBlock() {
    for (const engine::Ref<BlockController>& each : GameManager::BlockControllers)
        if (each) each->SetColliderState(true);
}

}  // namespace KelvadoPuzzle
