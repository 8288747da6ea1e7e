/*
 * Shows, while the tutorial runs, which boxes match the one the player has selected. StartTutorial
 * listens for level load and level completion; each load subscribes to every live box on the
 * board, a selection then puts an icon on the other boxes, and a deselection or transfer hides
 * them all. Completion drops every subscription before calling FinishTutorial.
 */
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/tutorials/LevelTutorials.h"

namespace KelvadoPuzzle {

void SecondLevelTutorial::StartTutorial() {
    // A repeated call returns here, so each event is subscribed to once.
    if (tutorialStarted) return;
    tutorialStarted = true;
    engine::Ref<SecondLevelTutorial> self(this);
    _levelLoaded = LevelManager::LevelLoaded.Subscribe(*this, [self] { if (self) self->OnLevelLoaded(); });
    _levelComplete = EventManager::OpenLevelComplete.Subscribe(*this, [self] { if (self) self->OnLevelComplete(); });
}

void SecondLevelTutorial::OnLevelLoaded() {
    // A rebuilt board brings new boxes: the old ones' handlers go.
    _boxHandlers.clear();
    engine::Ref<SecondLevelTutorial> self(this);
    for (const engine::Ref<BlockController>& ref : GameManager::BlockControllers) {
        BlockController* box = ref.Get();
        if (!box) continue;
        // The handler keeps a Ref, not the raw pointer, so it can test that the box still exists
        // when the event fires.
        engine::Ref<BlockController> boxRef(box);
        _boxHandlers.emplace_back(box->Selected.Subscribe(*this, [self, boxRef] {
            if (self && boxRef) self->OnBlockSelected(*boxRef);
        }));
        _boxHandlers.emplace_back(box->DeSelected.Subscribe(*this, [] { HideAllIcons(); }));
        _boxHandlers.emplace_back(box->OnBlockTransfer.Subscribe(*this, [] { HideAllIcons(); }));
    }
}

void SecondLevelTutorial::OnBlockSelected(BlockController& selected) {
    int top = selected.Data().TopColorIndex();
    for (const engine::Ref<BlockController>& ref : GameManager::BlockControllers) {
        BlockController* box = ref.Get();
        if (!box) continue;
        if (box == &selected) {
            box->HideIcons();
            continue;
        }
        int other = box->Data().TopColorIndex();
        // With the selected top at 2, boxes with tops 2, -1 and 0 get true, true and false.
        box->ShowValidationIcon(other == -1 || other == top);
    }
}

void SecondLevelTutorial::HideAllIcons() {
    for (const engine::Ref<BlockController>& box : GameManager::BlockControllers)
        if (box) box->HideIcons();
}

void SecondLevelTutorial::OnLevelComplete() {
    _levelLoaded.Disconnect();
    _levelComplete.Disconnect();
    _boxHandlers.clear();
    FinishTutorial();
}

}  // namespace KelvadoPuzzle
