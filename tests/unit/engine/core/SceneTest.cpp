/*
 * Registers two scenes, loads them by name, index or asynchronously, and checks which objects
 * survive the change. Each scene builds one Recorder that writes to a shared journal, so the order
 * of teardown and build can be compared as one list.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

constexpr float kDt = 0.1f;

struct ScenesFixture : ::testing::Test {
    // Declared before the app, so it is still alive when the app's teardown writes to it.
    Journal journal;
    App app;
    void SetUp() override {
        // The order of registration sets the build index, so Init is 0 and Game is 1. The builder
        // runs when the scene is loaded, not here.
        app.RegisterScene("Init", [this](Scene&) {
            auto& r = GameObject::Create("InitObject").AddComponent<Recorder>();
            r.journal = &journal;
            r.id = "init";
        });
        app.RegisterScene("Game", [this](Scene&) {
            auto& r = GameObject::Create("GameObject").AddComponent<Recorder>();
            r.journal = &journal;
            r.id = "game";
        });
    }
};

TEST_F(ScenesFixture, BuildOrderGivesIndices) {
    EXPECT_EQ(app.sceneCountInBuildSettings(), 2);
    app.LoadScene("Init");
    EXPECT_EQ(app.GetActiveScene().name(), "Init");
    EXPECT_EQ(app.GetActiveScene().buildIndex(), 0);
}

TEST_F(ScenesFixture, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    app.LoadScene(0);
    // Index 0 + 1 selects Game.
    auto op = app.LoadSceneAsync(app.GetActiveScene().buildIndex() + 1);
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    // However many frames pass, the load must stay at 0.9 and leave Init active while activation
    // is held.
    for (int i = 0; i < 5; ++i) app.Step(kDt);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(app.GetActiveScene().name(), "Init");

    op->allowSceneActivation = true;
    app.Step(kDt);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(app.GetActiveScene().name(), "Game");
    EXPECT_EQ(GameObject::Find("InitObject"), nullptr);
    EXPECT_NE(GameObject::Find("GameObject"), nullptr);
    // The old scene is fully torn down before the new one wakes. There is no game.Start yet,
    // because that waits for the next Step.
    EXPECT_EQ(journal, (Journal{"init.Awake", "init.OnEnable", "init.Start", "init.OnDisable", "init.OnDestroy",
                                "game.Awake", "game.OnEnable"}));
}

TEST_F(ScenesFixture, KeptAliveObjectsSurviveSingleModeLoads) {
    app.LoadScene("Init");
    auto& keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // Created after the keeper was marked and never marked itself; it survives because its parent
    // does.
    auto& child = GameObject::Create("Child", &keeper.transform());
    Ref<GameObject> keeperRef(keeper), childRef(child);
    Ref<GameObject> initRef(GameObject::Find("InitObject"));
    app.Step(kDt);
    app.LoadScene("Game");
    app.Step(kDt);
    EXPECT_EQ(app.GetActiveScene().name(), "Game");
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(initRef);
    app.LoadScene("Init");  // reload by name, as after a sign-out
    app.Step(kDt);
    EXPECT_TRUE(keeperRef);
    EXPECT_NE(GameObject::Find("InitObject"), nullptr);
}

TEST_F(ScenesFixture, UnknownScenesAreLoggedAndIgnored) {
    LogCapture log;
    app.LoadScene("Nope");
    // Only indices 0 and 1 exist, so the result is empty. Together with the unknown name this
    // makes two error lines.
    EXPECT_FALSE(app.LoadSceneAsync(7));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FALSE(app.HasActiveScene());
}

}  // namespace
