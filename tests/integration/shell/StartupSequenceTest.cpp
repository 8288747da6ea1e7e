// The real start-up scene stepped frame by frame: the loading view for at least two seconds,
// then the game scene loaded in the background and activated once its load reaches 90 %, and
// the home screen on its first frame.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/account/GoogleSdkBootstrapFlow.h"
#include "src/account/LoadingView.h"
#include "src/scenes/GameScenes.h"
#include "src/shell/pages/HomePanel.h"
#include "src/shell/startup/InitScene.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using namespace KelvadoPuzzle;
using KelvadoPuzzle::testing::ShellApp;

std::string ActiveScene(engine::App& app) { return app.GetActiveScene().name(); }

TEST(StartupSequence, GameSceneActivatesAfterTwoSecondsEvenWhenTheBootstrapIsDoneAtOnce) {
    ShellApp shell;
    RegisterGameScenes(shell.app);
    shell.app.LoadScene(0);
    shell.Step();
    ASSERT_NE(Kelvado::OnlineSdk::GoogleSdkBootstrapFlow::Instance(), nullptr);
    EXPECT_TRUE(Kelvado::OnlineSdk::GoogleSdkBootstrapFlow::Instance()->IsBootstrapCompleted());
    EXPECT_NE(Kelvado::OnlineSdk::LoadingView::Instance(), nullptr);

    InitScene* init = engine::FindObjectOfType<InitScene>();
    ASSERT_NE(init, nullptr);
    double activatedAt = -1;
    float progressWhenAllowed = -1;
    while (shell.app.time().realtimeSinceStartup() < 3.0) {
        shell.Step();
        if (init->loadingOperation && init->loadingOperation->allowSceneActivation && progressWhenAllowed < 0)
            progressWhenAllowed = init->loadingOperation->progress();
        if (activatedAt < 0 && ActiveScene(shell.app) == GameSceneName) activatedAt = shell.app.time().realtimeSinceStartup();
        if (activatedAt < 0) {
            EXPECT_EQ(ActiveScene(shell.app), InitSceneName);
        }
    }
    EXPECT_GE(activatedAt, 2.0);
    EXPECT_LT(activatedAt, 2.2);
    EXPECT_GE(progressWhenAllowed, 0.9f);
    EXPECT_TRUE(init->loadingOperation->isDone());
    // The loading view went with the start-up scene; the game shows its home screen.
    EXPECT_EQ(Kelvado::OnlineSdk::LoadingView::Instance(), nullptr);
    EXPECT_TRUE(UIController::IsPageDisplayed<HomePanel>());
    EXPECT_EQ(BackHandler::Names(), std::vector<std::string>{"HomePanel"});
}

TEST(StartupSequence, ActivationWaitsForTheLoadToReachNinetyPercent) {
    ShellApp shell;
    RegisterGameScenes(shell.app);
    shell.app.LoadScene(0);
    InitScene* init = engine::FindObjectOfType<InitScene>();
    ASSERT_NE(init, nullptr);
    while (!init->loadingOperation) shell.Step();
    // Started with activation held: the load stops at 0.9 and the start-up scene stays.
    std::shared_ptr<engine::AsyncOperation> operation = init->loadingOperation;
    EXPECT_FALSE(operation->allowSceneActivation);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(ActiveScene(shell.app), InitSceneName);
    // Having seen 0.9, the start-up allows activation on its next frame.
    shell.Step();
    EXPECT_TRUE(operation->allowSceneActivation);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(ActiveScene(shell.app), GameSceneName);
}

TEST(StartupSequence, AMissingGameSceneIsReported) {
    ShellApp shell;
    shell.app.RegisterScene(InitSceneName, BuildInitScene);
    engine::LogCapture log;
    shell.app.LoadScene(0);
    shell.StepUntil(2.5);
    EXPECT_TRUE(log.Contains("[Loading]: First scene is missing!"));
    EXPECT_EQ(ActiveScene(shell.app), InitSceneName);
}

TEST(StartupSequence, TheBootstrapRunsEveryWaitingCallbackOnceInOrder) {
    ShellApp shell;
    auto& flow = Kelvado::OnlineSdk::GoogleSdkBootstrapFlow::EnsureInstance();
    EXPECT_EQ(&Kelvado::OnlineSdk::GoogleSdkBootstrapFlow::EnsureInstance(), &flow);
    std::vector<int> calls;
    flow.BeginBootstrap([&] {
        calls.push_back(1);
        flow.BeginBootstrap([&] { calls.push_back(3); });  // completed: runs at once
    });
    flow.BeginBootstrap([&] { calls.push_back(2); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 2}));
}

}  // namespace
