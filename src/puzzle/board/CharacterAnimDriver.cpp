/*
 * Turns game events into animator triggers for the character. Each Play method and ResetAnim goes
 * through Fire, which does nothing when no animator was found in Awake. The restart subscription
 * lasts from OnEnable to OnDisable, so a disabled character does not react to a restart.
 */
#include "src/puzzle/board/CharacterAnimDriver.h"

#include "engine/core/GameObject.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/GameManager.h"

namespace KelvadoPuzzle {

void CharacterAnimDriver::Awake() {
    _anim = gameObject().GetComponentInChildren<engine::Animator>(true);
    if (_anim) _anim->SetKeepAnimatorStateOnDisable(false);
}

void CharacterAnimDriver::OnEnable() {
    engine::Ref<CharacterAnimDriver> self(this);
    _restart = EventManager::RestartLevel.Subscribe(*this, [self] {
        if (self) self->ResetAnim();
    });
}

void CharacterAnimDriver::OnDisable() { _restart.Disconnect(); }

void CharacterAnimDriver::Fire(int hash) {
    if (_anim) _anim->SetTrigger(hash);
}

void CharacterAnimDriver::PlayWin() { Fire(WinHash); }
void CharacterAnimDriver::PlayLose() { Fire(LoseHash); }
void CharacterAnimDriver::ResetAnim() { Fire(ResetHash); }
void CharacterAnimDriver::PlayLoseMoves() { Fire(LoseMovesHash); }

void CharacterAnimDriver::OnMoveCountChanged() {
    // Fires on each call at or below the threshold, not just on crossing it: with 3, calls at 3, 2
    // and 1 moves all set the trigger.
    if (GameManager::MovesScore() <= lowMovesThreshold) PlayLoseMoves();
}

void CharacterAnimDriver::SetSortingOrder(int order) {
    if (sortingGroup) sortingGroup->SetSortingOrder(order);
}

}  // namespace KelvadoPuzzle
