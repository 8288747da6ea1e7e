// The pages around a level in the running game: the failure sequence with the continue offer,
// the win's return to the home screen with its coin fly-in, lives spent and regained, the back
// rules of these pages, the home level button's burst, and the sounds each one plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "engine/render/ProceduralSprites.h"
#include "src/boosters/BoosterController.h"
#include "src/presentation/motion/ConfettiManager.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockData.h"
#include "src/puzzle/board/LevelTopBar.h"
#include "src/puzzle/rules/BoardState.h"
#include "src/puzzle/level/BoardRewards.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/pages/LevelCompletePanel.h"
#include "src/shell/pages/LevelFailedPopup.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/pages/QuitPopups.h"
#include "src/shell/ui/IBoosterScreen.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle {
namespace {

using testing::FlowGame;

bool Displayed(UIPage* page) { return page && page->IsPageDisplayed(); }

class LevelFlowTest : public ::testing::Test {
protected:
    FlowGame game;

    ContinueOnFailedPopup& Offer() { return *UIController::GetPage<ContinueOnFailedPopup>(); }

    // Out of moves on the level screen, up to the continue offer.
    void LoseToTheOffer(LevelFailedType type) {
        game.StartLevel();
        game.Audio().ClearRecords();
        UIController::ShowPage<OutOfMovesPopup, LevelFailedType>(type);
        game.StepUntil([] { return UIController::IsPageDisplayed<ContinueOnFailedPopup>(); }, 3.0);
    }

    // A move the board allows that clears nothing (so it can neither win nor change the goals).
    static std::pair<int, int> QuietMove() {
        BoardState board;
        for (auto& box : GameManager::BlockControllers) board.boxes.push_back(box->Data().State());
        for (auto [source, target] : board.LegalMoves()) {
            BoardState after = board;
            if (after.ApplyMove(source, target).clearedGroups.empty()) return {source, target};
        }
        ADD_FAILURE() << "no move on the board that clears nothing";
        return {0, 0};
    }
    // Taps the two boxes through the real input path and waits until the board is at rest.
    void Move(std::pair<int, int> move) {
        for (int box : {move.first, move.second}) {
            engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(GameManager::BoxAt(box)->Collider()->bounds().center);
            game.Input().InjectTap({at.x, at.y});
            game.Step(2);
        }
        game.StepUntil(
            [] {
                if (GameManager::GetGameMode() == GameMode::BlockAnimating) return false;
                for (auto& box : GameManager::BlockControllers)
                    if (box && (box->IsBusy() || box->Data().HasActionBlocks())) return false;
                return true;
            },
            3.0);
    }
};

// The board's own sounds obey the sound switch like every other: a move is silent with sound
// off and heard with it on.
TEST_F(LevelFlowTest, BoardSoundsFollowTheSoundSwitch) {
    game.StartLevel();
    GameManager::SetIsSoundEnable(false);
    game.Audio().ClearRecords();
    Move(QuietMove());
    EXPECT_TRUE(game.Sounds().empty()) << "first heard: " << game.Sounds().front();

    GameManager::SetIsSoundEnable(true);
    game.Audio().ClearRecords();
    Move(QuietMove());
    auto sounds = game.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "blockMove"), 1);
}

TEST_F(LevelFlowTest, OutOfMovesBannerStaysASecondThenTheOfferThenTheFailedPopup) {
    game.StartLevel();
    game.Audio().ClearRecords();
    const double shownAt = game.shell.app.time().realtimeSinceStartup();
    UIController::ShowPage<OutOfMovesPopup, LevelFailedType>(LevelFailedType::NoMoves);
    EXPECT_EQ(game.Sounds(), std::vector<std::string>{"outOfMoveEnter"});

    // The slide (0.25 s) and the banner's second.
    game.StepSeconds(1.15);
    EXPECT_TRUE(UIController::IsPageDisplayed<OutOfMovesPopup>());
    EXPECT_FALSE(UIController::IsPageDisplayed<ContinueOnFailedPopup>());
    game.StepUntil([] { return UIController::IsPageDisplayed<ContinueOnFailedPopup>(); }, 1.0);
    EXPECT_GE(game.shell.app.time().realtimeSinceStartup() - shownAt, 1.25);
    EXPECT_EQ(game.Sounds(), (std::vector<std::string>{"outOfMoveEnter", "outOfMoveExit", "levelFail"}));
    EXPECT_EQ(Offer().title->text(), "Out of Moves");
    EXPECT_EQ(Offer().coins->text(), "100");
    EXPECT_EQ(Offer().coinBoxText->text(), std::to_string(CoinManager::GoldCoin()));
    EXPECT_EQ(BackHandler::Names(), (std::vector<std::string>{"HomePanel", "LevelPanel", "ContinueOnFailedPopup"}));

    game.Audio().ClearRecords();
    Offer().onCloseButton->Press();
    game.StepUntil([] { return UIController::IsPageDisplayed<LevelFailedPopup>(); }, 1.0);
    EXPECT_FALSE(UIController::IsPageDisplayed<ContinueOnFailedPopup>());
    EXPECT_EQ(game.Sounds(), (std::vector<std::string>{"touch", "levelFail"}));

    // Try again spends another life and rebuilds the level.
    const int lives = LivesSystem::Lives();
    int restarts = 0;
    engine::ScopedConnection restart = EventManager::RestartLevel.Subscribe([&] { ++restarts; });
    UIController::GetPage<LevelFailedPopup>()->onTryAgain->Press();
    game.Step(2);
    EXPECT_EQ(LivesSystem::Lives(), lives - 1);
    EXPECT_EQ(restarts, 1);
}

// Paying needs the whole price: exactly enough continues, one coin short opens the shop instead.
TEST_F(LevelFlowTest, ContinueOfferIsBoughtWithExactlyEnoughCoins) {
    LoseToTheOffer(LevelFailedType::NoMoves);
    const ContinuePopupData* offer = Offer().database.Find(LevelFailedType::NoMoves);
    ASSERT_NE(offer, nullptr);
    ASSERT_GE(offer->rewardCount, 1);
    CoinManager::SetGoldCoin(offer->coins);
    GameManager::SetMovesScore(0);

    Offer().onPurchase->Press();
    game.Step(15);
    EXPECT_EQ(CoinManager::GoldCoin(), 0);
    EXPECT_EQ(GameManager::MovesScore(), offer->rewardCount);
    EXPECT_FALSE(UIController::IsPageDisplayed<ContinueOnFailedPopup>());
    EXPECT_TRUE(UIController::IsPageDisplayed<LevelPanel>());
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Playing);
    EXPECT_EQ(BackHandler::Names(), (std::vector<std::string>{"HomePanel", "LevelPanel"}));
}

// The whole way through the top bar: the last move runs out, the offer is bought, the bar shows
// the moves bought and the next move counts down from them.
TEST_F(LevelFlowTest, MovesBoughtOnTheOfferShowOnTheTopBarAndPlayGoesOn) {
    GameManager::SetLevelIndex(2);  // the first level has no move limit
    game.StartLevel();
    ASSERT_GT(GameManager::MovesGoalScore(), 0);
    LevelTopBar* bar = LevelTopBar::Instance.Get();
    ASSERT_TRUE(bar && bar->totalMoves);
    GameManager::SetMovesScore(1);
    game.StepSeconds(0.6);
    EXPECT_EQ(bar->totalMoves->text(), "1");

    Move(QuietMove());
    game.StepUntil([] { return UIController::IsPageDisplayed<ContinueOnFailedPopup>(); }, 3.0);
    EXPECT_EQ(GameManager::MovesScore(), 0);
    EXPECT_EQ(bar->totalMoves->text(), "0");

    const ContinuePopupData* offer = Offer().database.Find(LevelFailedType::NoMoves);
    ASSERT_NE(offer, nullptr);
    ASSERT_GE(offer->rewardCount, 2);
    CoinManager::SetGoldCoin(offer->coins);
    Offer().onPurchase->Press();
    game.StepSeconds(0.5);
    EXPECT_FALSE(UIController::IsPageDisplayed<ContinueOnFailedPopup>());
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Playing);
    EXPECT_EQ(bar->totalMoves->text(), std::to_string(offer->rewardCount));

    Move(QuietMove());
    game.StepSeconds(0.6);
    EXPECT_EQ(GameManager::MovesScore(), offer->rewardCount - 1);
    EXPECT_EQ(bar->totalMoves->text(), std::to_string(offer->rewardCount - 1));
    EXPECT_FALSE(UIController::IsPageDisplayed<OutOfMovesPopup>());
    EXPECT_TRUE(UIController::IsPageDisplayed<LevelPanel>());
}

TEST_F(LevelFlowTest, ContinueOfferOneCoinShortLeavesForTheShop) {
    LoseToTheOffer(LevelFailedType::NoMoves);
    const int price = Offer().database.Find(LevelFailedType::NoMoves)->coins;
    CoinManager::SetGoldCoin(price - 1);
    GameManager::SetMovesScore(0);
    Offer().onPurchase->Press();
    game.Step(15);
    EXPECT_EQ(CoinManager::GoldCoin(), price - 1);
    EXPECT_EQ(GameManager::MovesScore(), 0);
    EXPECT_FALSE(UIController::IsPageDisplayed<ContinueOnFailedPopup>());
    EXPECT_FALSE(UIController::IsPageDisplayed<LevelFailedPopup>());
    EXPECT_TRUE(UIController::IsPageDisplayedByClassName("ShopPopup"));
}

TEST_F(LevelFlowTest, NoColorMatchOfferRecoloursTheBoardWithoutTouchingTheMoves) {
    struct FakeRecolor : IRecolorOffer {
        engine::Sprite icon = engine::ProceduralSprites::Icon(engine::IconShape::Star, 32);
        int recolours = 0;
        std::optional<engine::Sprite> RecolorBoosterIcon() override { return icon; }
        void RecolorBoard() override { ++recolours; }
    };
    auto recolor = std::make_shared<FakeRecolor>();
    game.shell.app.SetService<IRecolorOffer>(recolor);
    const engine::Sprite boosterIcon = recolor->icon;
    const int& recolours = recolor->recolours;
    LoseToTheOffer(LevelFailedType::NoColorMatch);
    EXPECT_EQ(Offer().icon->sprite(), boosterIcon);
    CoinManager::SetGoldCoin(1000);
    const int moves = GameManager::MovesScore();
    Offer().onPurchase->Press();
    game.Step(15);
    EXPECT_EQ(recolours, 1);
    EXPECT_EQ(GameManager::MovesScore(), moves);
    EXPECT_EQ(CoinManager::GoldCoin(), 1000 - Offer().database.Find(LevelFailedType::NoColorMatch)->coins);
    EXPECT_TRUE(UIController::IsPageDisplayed<LevelPanel>());
}

// With the game's own recolor booster: the offer shows its icon, and paying recolours the board
// while the booster's stock stays as it was. The out-of-moves offer keeps the page's own icon.
TEST_F(LevelFlowTest, NoColorMatchOfferUsesTheGamesRecolorBooster) {
    std::shared_ptr<BoosterSettings> recolor = BoosterController::GetBoosterSettings(BoosterType::Recolor);
    ASSERT_TRUE(recolor);
    LoseToTheOffer(LevelFailedType::NoColorMatch);
    EXPECT_EQ(Offer().icon->sprite(), recolor->Icon());
    auto colours = [] {
        std::vector<int> all;
        for (auto& box : GameManager::BlockControllers)
            for (int colour : box->Data().BlockColorsIndex()) all.push_back(colour);
        std::sort(all.begin(), all.end());
        return all;
    };
    const std::vector<int> before = colours();
    const int stock = recolor->Save();
    CoinManager::SetGoldCoin(1000);
    Offer().onPurchase->Press();
    game.StepSeconds(1.5);
    EXPECT_NE(colours(), before);
    EXPECT_EQ(recolor->Save(), stock);
    EXPECT_EQ(CoinManager::GoldCoin(), 1000 - Offer().database.Find(LevelFailedType::NoColorMatch)->coins);

    Offer().SetData(LevelFailedType::NoMoves);
    EXPECT_NE(Offer().icon->sprite(), recolor->Icon());
}

TEST_F(LevelFlowTest, BackKeyRulesOfTheFailureSequence) {
    game.StartLevel();
    UIController::ShowPage<OutOfMovesPopup, LevelFailedType>(LevelFailedType::NoMoves);
    game.Step(5);
    BackHandler::BackEvent();  // the banner cannot be dismissed
    game.Step(5);
    EXPECT_TRUE(UIController::IsPageDisplayed<OutOfMovesPopup>());
    game.StepUntil([] { return UIController::IsPageDisplayed<ContinueOnFailedPopup>(); }, 2.0);

    BackHandler::BackEvent();  // the offer gives way to the failed popup
    game.StepUntil([] { return UIController::IsPageDisplayed<LevelFailedPopup>(); }, 1.0);
    EXPECT_FALSE(UIController::IsPageDisplayed<ContinueOnFailedPopup>());

    BackHandler::BackEvent();  // and that one goes home
    game.StepUntil([] { return UIController::IsPageDisplayed<HomePanel>(); }, 1.0);
    EXPECT_FALSE(UIController::IsPageDisplayed<LevelPanel>());
    EXPECT_FALSE(GameManager::IsLevelScreen());
}

TEST_F(LevelFlowTest, QuittingALevelCountsAsFailingIt) {
    game.StartLevel();
    const int lives = LivesSystem::Lives();
    BackHandler::BackEvent();
    game.Step(3);
    ASSERT_TRUE(UIController::IsPageDisplayed<QuitLevelPopup>());
    UIController::GetPage<QuitLevelPopup>()->onQuitLevel->Press();
    game.StepUntil([] { return UIController::IsPageDisplayed<LevelFailedPopup>(); }, 1.0);
    EXPECT_EQ(LivesSystem::Lives(), lives);  // the life taken at the start stays spent
    auto* failed = UIController::GetPage<LevelFailedPopup>();
    EXPECT_TRUE(failed->blockFailedObject->activeSelf());
    EXPECT_FALSE(failed->lockFailedObject->activeSelf());
}

TEST_F(LevelFlowTest, LevelPreviewShowsTheGoalsOfTheLevel) {
    UIController::GetPage<HomePanel>()->LevelPlayButton->Press();
    game.Step(3);
    auto* preview = UIController::GetPage<LevelPlayPopup>();
    ASSERT_TRUE(Displayed(preview));
    EXPECT_TRUE(preview->blockObject->activeSelf());
    EXPECT_EQ(preview->blockScoreText->text(), std::to_string(GameManager::BlockGoalScore()));
    EXPECT_GT(GameManager::BlockGoalScore(), 0);
    EXPECT_EQ(preview->lockObject->activeSelf(), GameManager::LockGoalScore() > 0);
    EXPECT_EQ(preview->invisibleObject->activeSelf(), GameManager::InvisibleGoalScore() > 0);
}

TEST_F(LevelFlowTest, ALifeIsSpentPerLevelStartAndComesBackOnTheWallClock) {
    const int full = LivesSystem::MaxLivesCount();
    EXPECT_EQ(LivesSystem::Lives(), full);
    game.StartLevel();
    EXPECT_EQ(LivesSystem::Lives(), full - 1);
    // Away from the level for a life's span (the home screen's timers pause during play).
    game.clock->AdvanceSeconds(LivesSystem::OneLifeSpan().TotalSeconds() + 1);
    BackHandler::BackEvent();
    game.Step(3);
    UIController::GetPage<QuitLevelPopup>()->onQuitLevel->Press();
    game.StepUntil([] { return UIController::IsPageDisplayed<LevelFailedPopup>(); }, 1.0);
    UIController::GetPage<LevelFailedPopup>()->onCloseButton->Press();
    game.StepUntil([] { return UIController::IsPageDisplayed<HomePanel>(); }, 1.0);
    game.StepSeconds(0.5);
    EXPECT_EQ(LivesSystem::Lives(), full);
    EXPECT_EQ(UIController::GetPage<HomePanel>()->LivesBoxButton->gameObject().GetComponentInChildren<engine::Text>()->text(),
              std::to_string(full));
}

TEST_F(LevelFlowTest, PlayWithoutLivesOpensTheLivesOfferAndTakesNone) {
    LivesSystem::TakeLife(LivesSystem::MaxLivesCount());
    UIController::GetPage<HomePanel>()->LevelPlayButton->Press();
    game.Step(3);
    UIController::GetPage<LevelPlayPopup>()->playLevel->Press();
    game.StepUntil([] { return UIController::IsPageDisplayedByClassName("NoMoreLivesPopup"); }, 1.0);
    EXPECT_FALSE(UIController::IsPageDisplayed<LevelPlayPopup>());
    EXPECT_FALSE(GameManager::IsLevelScreen());
    EXPECT_EQ(LivesSystem::Lives(), 0);
}

TEST_F(LevelFlowTest, LivesBoxOpensTheLivesOfferOnlyWhenLivesAreMissing) {
    HomePanel* home = UIController::GetPage<HomePanel>();
    game.Audio().ClearRecords();
    home->LivesBoxButton->Press();  // full: nothing, not even a sound
    game.Step(3);
    EXPECT_FALSE(UIController::IsPageDisplayedByClassName("NoMoreLivesPopup"));
    EXPECT_TRUE(game.Sounds().empty());

    LivesSystem::TakeLife(1);
    home->LivesBoxButton->Press();
    game.Step(3);
    EXPECT_TRUE(UIController::IsPageDisplayedByClassName("NoMoreLivesPopup"));
    EXPECT_EQ(game.Sounds(), std::vector<std::string>{"touch"});
}

// A win leaves 10 coins pending; back home they fly into the counter before anything else.
TEST_F(LevelFlowTest, WinReturnsHomeWhereThePendingCoinsFlyIntoTheCounter) {
    // Records the blocker and the unlock offer; the bar and the selection stay the game's own.
    struct RecordingBoosterScreen : IBoosterScreen {
        IBoosterScreen* game = nullptr;
        std::vector<std::string> steps;
        void SetRaycastBlocker(bool on) override {
            steps.push_back((on ? "block:" : "unblock:") + std::to_string(CoinManager::GoldCoin()));
        }
        void DeselectBooster() override { game->DeselectBooster(); }
        void ShowBoosterBar(bool shown) override { game->ShowBoosterBar(shown); }
        bool HasUnlockableBoosters() override { return true; }
        void OpenUnlockBoosterPopup() override {
            steps.push_back("unlockPopup:" + std::to_string(CoinManager::GoldCoin()));
        }
    };
    auto recording = std::make_shared<RecordingBoosterScreen>();
    recording->game = game.shell.app.GetService<IBoosterScreen>();
    ASSERT_NE(recording->game, nullptr);
    game.shell.app.SetService<IBoosterScreen>(recording);
    std::vector<std::string>& steps = recording->steps;

    game.StartLevel();
    const int coins = CoinManager::GoldCoin();
    game.shell.app.GetService<IBoardRewards>()->AddPendingCoins(10);
    EXPECT_EQ(CoinManager::PendingCoinAddition(), 10);
    UIController::ShowPage<LevelCompletePanel>();
    game.Step(2);
    game.Audio().ClearRecords();
    steps.clear();
    UIController::GetPage<LevelCompletePanel>()->continueButton->Press();
    game.StepUntil([] { return UIController::IsPageDisplayed<HomePanel>(); }, 1.0);
    steps.clear();  // the page framework's own unblocking as pages change
    HomePanel* home = UIController::GetPage<HomePanel>();
    game.StepUntil([&] { return steps.size() >= 3; }, 5.0);
    game.StepUntil([&] { return !home->IsArrivalRunning(); }, 5.0);

    EXPECT_EQ(CoinManager::GoldCoin(), coins + 10);
    EXPECT_EQ(CoinManager::PendingCoinAddition(), 0);
    EXPECT_EQ(home->coinUIController->coinText->text(), std::to_string(coins + 10));
    // Input stays blocked until every coin has arrived, then the unlock offer opens.
    const std::string before = std::to_string(coins), after = std::to_string(coins + 10);
    EXPECT_EQ(steps, (std::vector<std::string>{"block:" + before, "unblock:" + after, "unlockPopup:" + after}));
    auto sounds = game.Sounds();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "touch");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "coins"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "coinTouch"), 10);
}

// A booster granted on the home screen flies into the level button, which bursts where it is.
TEST_F(LevelFlowTest, LevelButtonBurstsAroundTheButton) {
    HomePanel* home = UIController::GetPage<HomePanel>();
    game.StepSeconds(0.5);  // the button has slid into place
    ASSERT_TRUE(home->levelButtonPartical);
    engine::ParticleSystem& burst = *home->levelButtonPartical;
    EXPECT_EQ(burst.particleCount(), 0);

    home->PlayLevelButtonParticles();
    game.Step(2);
    ASSERT_GT(burst.particleCount(), 0);
    EXPECT_TRUE(burst.gameObject().activeInHierarchy());
    auto corners = dynamic_cast<engine::RectTransform&>(home->LevelPlayButton->transform()).GetWorldCorners();
    const engine::Vec3 center = (corners[0] + corners[2]) * 0.5f;
    for (const engine::Particle& p : burst.particles()) {
        const engine::Vec3 at = burst.WorldPosition(p);
        EXPECT_LT((at - center).Length(), 1.0f);
    }
    // A second arrival while the first burst plays adds another.
    const int first = burst.particleCount();
    home->PlayLevelButtonParticles();
    game.Step(1);
    EXPECT_GT(burst.particleCount(), first);
    game.StepSeconds(1.5);
    EXPECT_EQ(burst.particleCount(), 0);
}

// The win as the top bar declares it: the first sound at once, the confetti with the second
// half a second later, and the confetti gone when the panel closes.
TEST_F(LevelFlowTest, WinConfettiPlaysOverTheWinPanel) {
    game.StartLevel();
    engine::GameObject* holder = FlowGame::PageObject("ConfettiManager");
    ASSERT_NE(holder, nullptr);
    auto* confetti = holder->GetComponent<ConfettiManager>();
    ASSERT_TRUE(confetti && confetti->winEffect);
    engine::ParticleSystem& effect = *confetti->winEffect;
    game.Audio().ClearRecords();
    UIController::ShowPage<LevelCompletePanel>();
    EventManager::OpenLevelComplete.Raise();
    EXPECT_EQ(game.Sounds(), std::vector<std::string>{"win1"});
    EXPECT_FALSE(effect.gameObject().activeInHierarchy());

    game.StepSeconds(0.6);
    EXPECT_EQ(game.Sounds(), (std::vector<std::string>{"win1", "win2"}));
    EXPECT_TRUE(effect.gameObject().activeInHierarchy());
    EXPECT_GT(effect.particleCount(), 0);

    UIController::GetPage<LevelCompletePanel>()->continueButton->Press();
    game.Step(2);
    EXPECT_FALSE(effect.gameObject().activeInHierarchy());
}

TEST_F(LevelFlowTest, WinPanelClosesByItselfAfterItsDelay) {
    game.StartLevel();
    auto* panel = UIController::GetPage<LevelCompletePanel>();
    UIController::ShowPage<LevelCompletePanel>();
    game.StepSeconds(panel->autoCloseInSeconds - 0.2);
    EXPECT_TRUE(panel->IsPageDisplayed());
    game.StepUntil([] { return UIController::IsPageDisplayed<HomePanel>(); }, 1.0);
    EXPECT_FALSE(panel->IsPageDisplayed());
}

}  // namespace
}  // namespace KelvadoPuzzle
