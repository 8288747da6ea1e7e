#pragma once
// The bar above the board on the level screen: the goal counters (blocks to clear, locked boxes
// left, hidden blocks left) and the moves left, counted down with a tick when a goal is reached,
// and the decisions that end a level: the win once the block goal is reached, the out-of-moves
// popup once the moves display reaches 0 without it. Holds the character.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace KelvadoPuzzle {

class CharacterAnimDriver;

class LevelTopBar : public engine::Component {
public:
    engine::Ref<engine::GameObject> horizontalGoalParent;
    engine::Ref<engine::Text> blockScore_Text;
    engine::Ref<engine::GameObject> blockObject, blockCheckImage;
    engine::Ref<engine::Text> lockScore_Text;
    engine::Ref<engine::GameObject> lockObject, lockCheckImage;
    engine::Ref<engine::Text> invisibleScore_Text;
    engine::Ref<engine::GameObject> invisibleObject, invisibleCheckImage;
    engine::Ref<engine::Text> totalMoves;
    // The labelled chip behind the moves counter, shown only when the level limits its moves.
    engine::Ref<engine::GameObject> movesChip;
    engine::Ref<engine::Canvas> levelTopbarCanvas;
    engine::Template charactorTemplate;
    engine::Ref<engine::Transform> charactorParentTransform;
    engine::Ref<engine::GameObject> charactorInstance;
    engine::Ref<CharacterAnimDriver> characterAnimDriver;

    static inline engine::Ref<LevelTopBar> Instance;

    engine::RectTransform* anim() const;

    void Init() { Instance = this; }
    void ShowTopBar();
    void UpdateTopBarUIBlocks();
    void RefreshGoalScale();
    void UpdateBlockScore();
    void UpdateLockScore();
    void UpdateInvisibleScore();
    void UpdateMovesScore();
    void UpdateScoreUI(int goalScore, int currentScore, engine::Text* scoreText, engine::GameObject* checkImage,
                       std::function<void()> onZeroReached, std::function<void()> onUpdated,
                       std::function<void()> onRestart);
    void CreateCheckAnimation(engine::Ref<engine::Text> text, engine::Ref<engine::GameObject> checkImage);
    static bool IsScoreReached();
    void DeclareWinProgress();
    void DoWinUI();
    void AnimTopbar();
    void HighlightTopbarCanvas();
    void HighlightCanvas();
    void ResetCanvas();
    void SpawnCharactor();
    void DestroyCharactor();

    // A new level starts: the win may be declared, and its screen shown, once again.
    static void ResetWinState();
    static bool WinDeclared() { return _winDeclared; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OutOfMoves();

    engine::ScopedConnection _block, _lock, _invisible, _moves;
    static inline bool _winDeclared = false;
    static inline bool _winShown = false;
};

}  // namespace KelvadoPuzzle
