// What the start-up scene does while its splash holds, ahead of the first level start.

#include <gtest/gtest.h>

#include "src/puzzle/data/JsonManager.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle::testing {
namespace {

TEST(StartUpScene, TheLevelListIsParsedWhileTheSplashHolds) {
    ResetFlowState();
    {
        ShellApp shell;
        RegisterGameScenes(shell.app);
        shell.app.LoadScene(0);
        shell.Step(2);
        EXPECT_FALSE(UIController::IsPageDisplayed<HomePanel>()) << "the splash still holds";
        EXPECT_TRUE(JsonManager::HasParsedLevelList());
    }
    ResetFlowState();
}

}  // namespace
}  // namespace KelvadoPuzzle::testing
