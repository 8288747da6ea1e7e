// The seams the game scene registers on its App: every lower layer finds the higher one it
// reaches, without a "not registered" line, and a fresh App starts without them.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/account/ViewManager.h"
#include "src/boosters/BoosterBehavior.h"
#include "src/progression/coins/BoosterReward.h"
#include "src/shell/ui/IBoosterScreen.h"
#include "src/shell/ui/IGameMode.h"
#include "src/shell/ui/ILives.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle::testing {
namespace {

TEST(GameSeams, TheGameSceneRegistersEverySeamOnItsOwnApp) {
    engine::LogCapture log;
    FlowGame game;
    game.StartLevel();
    engine::App& app = game.shell.app;
    EXPECT_NE(app.GetService<IGameMode>(), nullptr);
    EXPECT_NE(app.GetService<ILives>(), nullptr);
    EXPECT_NE(app.GetService<IBoosterScreen>(), nullptr);
    EXPECT_NE(app.GetService<IBoosterGuide>(), nullptr);
    EXPECT_NE(app.GetService<IRecolorOffer>(), nullptr);
    EXPECT_NE(app.GetService<IBoosterStock>(), nullptr);
    auto* mainCanvas = app.GetService<Kelvado::OnlineSdk::IMainCanvas>();
    ASSERT_NE(mainCanvas, nullptr);
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(mainCanvas->MainCanvas(), GameManager::Instance->MainCanvas());
    EXPECT_FALSE(log.Contains("is registered")) << "a seam the game reads is missing";
}

TEST(GameSeams, AFreshAppHasNoneOfThePreviousGamesSeams) {
    { FlowGame game; }
    ShellApp fresh;
    EXPECT_EQ(fresh.app.GetService<ILives>(), nullptr);
    EXPECT_EQ(fresh.app.GetService<IBoosterScreen>(), nullptr);
    EXPECT_EQ(fresh.app.GetService<IBoosterStock>(), nullptr);
}

}  // namespace
}  // namespace KelvadoPuzzle::testing
