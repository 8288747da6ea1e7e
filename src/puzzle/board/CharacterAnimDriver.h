#pragma once
// The character on the level top bar: its animator is told, by trigger, to worry when moves
// run low, to cheer on a win, to despair on a loss and to calm down again on a restart.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/world/Animator.h"
#include "engine/world/Renderer2D.h"

namespace KelvadoPuzzle {

class CharacterAnimDriver : public engine::Component {
public:
    engine::Ref<engine::SortingGroup> sortingGroup;  // optional
    int lowMovesThreshold = 3;

    engine::Animator* anim() const { return _anim.Get(); }

    void PlayWin();
    void PlayLose();
    void ResetAnim();
    void PlayLoseMoves();
    // Worries ("LoseMoves") once the moves left are at or below the threshold.
    void OnMoveCountChanged();
    void SetSortingOrder(int order);

    static inline const int LoseMovesHash = engine::Animator::StringToHash("LoseMoves");
    static inline const int WinHash = engine::Animator::StringToHash("Win");
    static inline const int LoseHash = engine::Animator::StringToHash("Lose");
    static inline const int ResetHash = engine::Animator::StringToHash("Reset");

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fire(int hash);

    engine::Ref<engine::Animator> _anim;
    engine::ScopedConnection _restart;
};

}  // namespace KelvadoPuzzle
