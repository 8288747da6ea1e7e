/*
 * Carries out what each booster does on selection, use and deselection. The base class keeps the
 * flags and raises SelectStateChanged, and the subclasses wrap its OnSelected and OnDeselected
 * with their own screen changes. BoosterController drives these calls and reads the busy flag and
 * the result of ApplyToElement to decide on charging and on ending the selection.
 */
#include "src/boosters/BoosterBehavior.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "src/boosters/BoosterRecolor.h"
#include "src/boosters/BoosterShuffle.h"
#include "src/presentation/BlockSortManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/level/PageFramework.h"
#include "src/puzzle/undo/UndoManager.h"

namespace KelvadoPuzzle {

// Without a registered guide no popup opens, and the selection goes ahead all the same.
void BoosterScreenHooks::ShowGuidePopup(const std::shared_ptr<BoosterSettings>& settings) {
    if (IBoosterGuide* guide = engine::UseService<IBoosterGuide>()) guide->ShowGuidePopup(settings);
}

void BoosterScreenHooks::SetMainCanvasOrder(int order) {
    GameManager* gm = GameManager::Instance.Get();
    if (engine::Canvas* canvas = gm ? gm->MainCanvas() : nullptr) canvas->SetSortingOrder(order);
}

void BoosterScreenHooks::RemoveRecentScreen() {
    if (IPageFramework* pages = engine::UseService<IPageFramework>()) pages->RemoveRecentlyScreen();
}

void BoosterBehavior::OnSelected() {
    _isSelected = true;
    _isDirty = true;
    SelectStateChanged.Raise(true);
    BoosterScreenHooks::ShowGuidePopup(_settings);
}

// Puts the main canvas back to order 0, which undoes the -1 set by the undo and shuffle boosters.
// With skipStackRemoval the page stack is left as it is; BoosterController::DeselectBooster passes
// true, its other paths false.
void BoosterBehavior::OnDeselected(bool skipStackRemoval) {
    _isSelected = false;
    _isDirty = true;
    SelectStateChanged.Raise(false);
    BoosterScreenHooks::SetMainCanvasOrder(0);
    if (!skipStackRemoval) BoosterScreenHooks::RemoveRecentScreen();
}

// --- undo ---

void BoosterUndoBehavior::Init() {
    // Not selectable at first, since there is no move to take back; OnMoveChange turns it on once
    // the undo history holds one.
    _isSelectable = false;
    _isDirty = true;
}

void BoosterUndoBehavior::OnEnable() {
    _moveChange = UndoManager::OnMoveChange.Subscribe([this] { OnMoveChange(); });
}

// Assigning an empty connection ends the subscription, so a disabled component is no longer
// called.
void BoosterUndoBehavior::OnDisable() { _moveChange = {}; }

void BoosterUndoBehavior::OnMoveChange() {
    _isDirty = true;
    _isSelectable = UndoManager::MoveCount() > 0;
}

bool BoosterUndoBehavior::ApplyToElement(BlockController*) {
    // Marks this selection as already paid for: BoosterController::UseElement charges only while
    // the flag is clear, so several undos in one selection cost one booster. OnDeselected clears
    // it.
    _isBusy = true;
    return UndoManager::UndoLastMove() > 0;
}

void BoosterUndoBehavior::OnSelected() {
    BoosterScreenHooks::SetMainCanvasOrder(-1);
    BoosterBehavior::OnSelected();
}

void BoosterUndoBehavior::OnDeselected(bool skipStackRemoval) {
    _isBusy = false;
    BoosterBehavior::OnDeselected(skipStackRemoval);
}

// --- shuffle ---

bool BoosterShuffleBehavior::ApplyToElement(BlockController* clickableObject) {
    // A shuffle needs a box; without one it reports failure.
    if (!clickableObject) return false;
    return ApplyOnSuffle(*clickableObject);
}

void BoosterShuffleBehavior::OnSelected() {
    BoosterBehavior::OnSelected();
    BoosterScreenHooks::SetMainCanvasOrder(-1);
    BlockSortManager::ChangeBlockSortOrder();
}

void BoosterShuffleBehavior::OnDeselected(bool skipStackRemoval) {
    BoosterBehavior::OnDeselected(skipStackRemoval);
    BlockSortManager::ResetBlockSortOrder();
}

// --- recolor ---

bool BoosterRecolorBehavior::ApplyToElement(BlockController*) {
    // Both steps get the same colour pair, so locked objectives and blocks change alike. The board
    // recolor runs on as a coroutine after this returns, while the undo history is emptied at
    // once, so moves made before the recolor can't be taken back.
    auto [oldColor, newColor] = LevelManager::RecolorIndexes();
    UpdateLockedObjectives(oldColor, newColor);
    StartRecolorBooster(oldColor, newColor);
    UndoManager::ResetUndoActions();
    return true;
}

void BoosterRecolorBehavior::UpdateLockedObjectives(int oldColor, int newColor) { RecolorLockedObjectives(oldColor, newColor); }

void BoosterRecolorBehavior::StartRecolorBooster(int oldColorIndex, int newColorIndex) {
    StartCoroutine(RecolorBoard(oldColorIndex, newColorIndex));
}

BoosterBehavior& AddBoosterBehavior(engine::GameObject& object, BoosterType type) {
    switch (type) {
        case BoosterType::Shuffle: return object.AddComponent<BoosterShuffleBehavior>();
        case BoosterType::Recolor: return object.AddComponent<BoosterRecolorBehavior>();
        case BoosterType::Undo: return object.AddComponent<BoosterUndoBehavior>();
        case BoosterType::AddBox: break;
    }
    // AddBox and any value outside the enum end up here, so the caller gets a component in every
    // case.
    return object.AddComponent<BoosterAddboxBehavior>();
}

}  // namespace KelvadoPuzzle
