#include "src/puzzle/board/LevelTopBar.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine//tween/Tween.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/world/SpriteRenderer.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/CharacterAnimDriver.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelTopBarLink.h"
#include "src/puzzle/level/BoardBoosters.h"
#include "src/puzzle/level/BoardRewards.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/level/PageFramework.h"

namespace KelvadoPuzzle {

engine::RectTransform* LevelTopBar::anim() const { return dynamic_cast<engine::RectTransform*>(&transform()); }

void LevelTopBar::Awake() {
    if (!Instance) Instance = this;
}

void LevelTopBar::OnDestroy() {
    if (Instance.Identity() == this) Instance.Reset();
}

void LevelTopBar::OnEnable() {
    SpawnCharactor();
    ShowTopBar();
    engine::Ref<LevelTopBar> self(this);
    _block = EventManager::UpdateBlockScore.Subscribe(*this, [self] { if (self) self->UpdateBlockScore(); });
    _lock = EventManager::UpdateLockScore.Subscribe(*this, [self] { if (self) self->UpdateLockScore(); });
    _invisible = EventManager::UpdateInvisibleScore.Subscribe(*this, [self] { if (self) self->UpdateInvisibleScore(); });
    _moves = EventManager::UpdateMovesScore.Subscribe(*this, [self] { if (self) self->UpdateMovesScore(); });
}

void LevelTopBar::OnDisable() {
    _block.Disconnect();
    _lock.Disconnect();
    _invisible.Disconnect();
    _moves.Disconnect();
    ResetCanvas();
    DestroyCharactor();
}

void LevelTopBar::ShowTopBar() {
    if (!GameManager::IsLevelScreen()) return;
    UpdateTopBarUIBlocks();
    UpdateBlockScore();
    UpdateLockScore();
    UpdateInvisibleScore();
    UpdateMovesScore();
    AnimTopbar();
}

void LevelTopBar::AnimTopbar() {
    engine::RectTransform* rect = anim();
    if (!rect) return;
    rect->SetAnchoredPosition({0, 120});
    engine::Tween::AnchorPosY(*rect, -210.0f, 0.4f).SetDelay(0.2f).SetEase(engine::Ease::OutBack);
}

void LevelTopBar::UpdateTopBarUIBlocks() {
    if (!GameManager::IsLevelScreen()) return;
    for (auto* group : {blockObject.Get(), lockObject.Get(), invisibleObject.Get()})
        if (group) group->SetActive(false);
    if (blockObject && GameManager::BlockScore() > 0) blockObject->SetActive(true);
    if (lockObject && GameManager::LockScore() > 0) lockObject->SetActive(true);
    if (invisibleObject && GameManager::InvisibleScore() > 0) invisibleObject->SetActive(true);
    RefreshGoalScale();
}

void LevelTopBar::RefreshGoalScale() {
    if (!horizontalGoalParent) return;
    int active = 0;
    for (engine::Transform* child : horizontalGoalParent->transform().children())
        if (child->gameObject().activeSelf()) ++active;
    horizontalGoalParent->transform().SetLocalScale(active == 1 ? 1.2f : 1.0f);
}

void LevelTopBar::UpdateScoreUI(int goalScore, int currentScore, engine::Text* scoreText,
                                engine::GameObject* checkImage, std::function<void()> onZeroReached,
                                std::function<void()> onUpdated, std::function<void()> onRestart) {
    if (goalScore < 1 || !scoreText) return;
    scoreText->gameObject().SetActive(true);
    int shown = scoreText->text().empty() ? goalScore : std::atoi(scoreText->text().c_str());
    if (shown > currentScore) {
        engine::Ref<engine::Text> text(scoreText);
        auto reached = std::make_shared<bool>(false);
        engine::Tween::Value(static_cast<float>(shown), static_cast<float>(currentScore), 0.5f,
                             [text, reached, onZeroReached](float value) {
                                 if (text) text->SetText(std::to_string(static_cast<int>(value)));
                                 if (value == 0.0f && !*reached) {
                                     *reached = true;
                                     if (onZeroReached) onZeroReached();
                                 }
                             })
            .SetTarget(*scoreText);
        if (onUpdated) onUpdated();
        return;
    }
    if (onRestart) onRestart();
    scoreText->SetText(std::to_string(currentScore));
    if (checkImage) checkImage->SetActive(false);
}

void LevelTopBar::UpdateBlockScore() {
    engine::Ref<LevelTopBar> self(this);
    UpdateScoreUI(GameManager::BlockGoalScore(), GameManager::BlockScore(), blockScore_Text.Get(),
                  blockCheckImage.Get(), [self] { if (self) self->CreateCheckAnimation(self->blockScore_Text, self->blockCheckImage); },
                  {}, {});
}

void LevelTopBar::UpdateLockScore() {
    engine::Ref<LevelTopBar> self(this);
    UpdateScoreUI(GameManager::LockGoalScore(), GameManager::LockScore(), lockScore_Text.Get(), lockCheckImage.Get(),
                  [self] { if (self) self->CreateCheckAnimation(self->lockScore_Text, self->lockCheckImage); }, {}, {});
}

void LevelTopBar::UpdateInvisibleScore() {
    engine::Ref<LevelTopBar> self(this);
    UpdateScoreUI(GameManager::InvisibleGoalScore(), GameManager::InvisibleScore(), invisibleScore_Text.Get(),
                  invisibleCheckImage.Get(),
                  [self] { if (self) self->CreateCheckAnimation(self->invisibleScore_Text, self->invisibleCheckImage); },
                  {}, {});
}

void LevelTopBar::UpdateMovesScore() {
    if (movesChip) movesChip->SetActive(GameManager::MovesGoalScore() >= 1);
    engine::Ref<LevelTopBar> self(this);
    UpdateScoreUI(
        GameManager::MovesGoalScore(), GameManager::MovesScore(), totalMoves.Get(), nullptr,
        [self] { if (self) self->OutOfMoves(); },
        [self] {
            if (self && self->characterAnimDriver) self->characterAnimDriver->OnMoveCountChanged();
        },
        [self] {
            if (self && self->characterAnimDriver && GameManager::MovesScore() > 0) self->characterAnimDriver->ResetAnim();
        });
}

void LevelTopBar::OutOfMoves() {
    if (IsScoreReached()) return;
    if (characterAnimDriver) characterAnimDriver->PlayLose();
    IPageFramework* pages = engine::UseService<IPageFramework>();
    if (!pages) return;
    pages->RemoveAllAboveLevelPanel([] {
        if (IPageFramework* p = engine::UseService<IPageFramework>()) p->ShowOutOfMovesPopup(LevelFailedType::NoMoves);
    });
}

void LevelTopBar::CreateCheckAnimation(engine::Ref<engine::Text> text, engine::Ref<engine::GameObject> checkImage) {
    // The level being played (the win below raises LevelIndex).
    bool firstLevel = GameManager::LevelIndex() == 1;
    if (IsScoreReached()) DeclareWinProgress();
    BoardSound::Play("checkAnim");
    if (!text) return;
    text->gameObject().SetActive(false);

    GameManager* gm = GameManager::Instance.Get();
    if (!gm || !gm->CheckAnimationTemplate()) {
        if (checkImage) checkImage->SetActive(true);
        if (IsScoreReached()) DoWinUI();
        return;
    }
    engine::GameObject& check = engine::Instantiate(gm->CheckAnimationTemplate(), text->transform().position());
    if (auto* sprite = check.GetComponentInChildren<engine::SpriteRenderer>(true))
        sprite->SetSortingOrder(firstLevel ? 1 : 0);
    engine::Vec3 own = check.transform().localScale();
    check.transform().SetLocalScale(2.0f);
    engine::Ref<engine::GameObject> checkRef(&check);
    engine::Ref<LevelTopBar> self(this);
    engine::Tween::Scale(&check.transform(), own, 0.15f)
        .SetEase(engine::Ease::InCubic)
        .OnComplete([self, checkRef, checkImage] {
            if (checkImage) checkImage->SetActive(true);
            if (checkRef) engine::Destroy(checkRef);
            if (!IsScoreReached()) return;
            engine::Tween::DelayedCall(0.3f, [self] {
                if (self) self->DoWinUI();
            });
        });
}

bool LevelTopBar::IsScoreReached() {
    return GameManager::IsLevelScreen() && GameManager::BlockGoalScore() > 0 && GameManager::BlockScore() == 0;
}

void LevelTopBar::ResetWinState() {
    _winDeclared = false;
    _winShown = false;
}

void LevelTopBar::DeclareWinProgress() {
    // Once per level: later goal ticks (a lock opening after the win) must not win again.
    if (_winDeclared || GameManager::GetGameMode() == GameMode::Win) return;
    _winDeclared = true;
    GameManager::SetGameMode(GameMode::Win);
    if (auto* boosters = engine::UseService<IBoardBoosters>()) boosters->SetRaycastBlocker(true);
    if (IPageFramework* pages = engine::UseService<IPageFramework>()) pages->RemoveAllAboveLevelPanel({});
    GameManager::SetLevelIndex(GameManager::LevelIndex() + 1);
    if (auto* rewards = engine::UseService<IBoardRewards>()) {
        rewards->AddLife(1);
        rewards->AddPendingCoins(10);
    }
}

void LevelTopBar::DoWinUI() {
    if (_winShown) return;
    // Another goal's tick (a lock opening) can find the blocks cleared before the block
    // counter has declared the win. Declaring it here first keeps the declaration, which
    // closes every page above the level screen, from closing the win page once it is up.
    DeclareWinProgress();
    _winShown = true;
    HighlightTopbarCanvas();
    if (characterAnimDriver) characterAnimDriver->PlayWin();
    if (IPageFramework* pages = engine::UseService<IPageFramework>()) pages->ShowPage(PageId::LevelCompletePanel, {});
    EventManager::OpenLevelComplete.Raise();
}

void LevelTopBar::HighlightTopbarCanvas() {
    if (levelTopbarCanvas) levelTopbarCanvas->SetSortingOrder(1);
    if (characterAnimDriver) characterAnimDriver->SetSortingOrder(2);
}

void LevelTopBar::HighlightCanvas() {
    if (levelTopbarCanvas) levelTopbarCanvas->SetSortingOrder(0);
    if (characterAnimDriver) characterAnimDriver->SetSortingOrder(1);
}

void LevelTopBar::ResetCanvas() {
    if (levelTopbarCanvas) levelTopbarCanvas->SetSortingOrder(-2);
    if (characterAnimDriver) characterAnimDriver->SetSortingOrder(-1);
}

void LevelTopBar::SpawnCharactor() {
    if (!charactorTemplate || !charactorParentTransform || charactorInstance) return;
    engine::GameObject& character = engine::Instantiate(charactorTemplate, charactorParentTransform.Get());
    charactorInstance = &character;
    characterAnimDriver = character.GetComponentInChildren<CharacterAnimDriver>(true);
}

void LevelTopBar::DestroyCharactor() {
    if (charactorInstance) engine::Destroy(charactorInstance);
    charactorInstance.Reset();
    characterAnimDriver.Reset();
}

}  // namespace KelvadoPuzzle

namespace KelvadoPuzzle {

void RefreshTopBarGoals() {
    if (LevelTopBar* bar = LevelTopBar::Instance.Get()) bar->UpdateTopBarUIBlocks();
}

}  // namespace KelvadoPuzzle
