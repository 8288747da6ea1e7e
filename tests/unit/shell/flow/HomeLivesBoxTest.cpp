// The home screen's lives box on the real game screen: the count with "Full!", the countdown
// with the add-lives mark while a life is on its way, and the infinity symbol in infinite mode.

#include <gtest/gtest.h>

#include "src/progression/lives/LivesIndicator.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle::testing {
namespace {

TEST(HomeLivesBox, ShowsCountCountdownOrInfinity) {
    FlowGame game;
    auto* indicator = FlowGame::PageObject("HomePanel")->GetComponentInChildren<LivesIndicator>(true);
    ASSERT_NE(indicator, nullptr);
    ASSERT_TRUE(indicator->infiniteSymbol && indicator->addLivesIcon && indicator->livesText && indicator->livesTimer);
    auto shown = [](const auto& ref) { return ref->gameObject().activeSelf(); };

    EXPECT_EQ(indicator->livesText->text(), "5");
    EXPECT_EQ(indicator->livesTimer->text(), "Full!");
    EXPECT_FALSE(indicator->addLivesIcon->activeSelf());
    EXPECT_FALSE(indicator->infiniteSymbol->activeSelf());

    LivesSystem::TakeLife(1);
    game.Step();
    EXPECT_EQ(indicator->livesText->text(), "4");
    EXPECT_NE(indicator->livesTimer->text(), "Full!");
    EXPECT_TRUE(indicator->addLivesIcon->activeSelf());

    LivesSystem::EnableInfiniteMode(600);
    game.Step();
    EXPECT_TRUE(indicator->infiniteSymbol->activeSelf());
    EXPECT_FALSE(shown(indicator->livesText));
    EXPECT_FALSE(indicator->addLivesIcon->activeSelf());
}

}  // namespace
}  // namespace KelvadoPuzzle::testing
