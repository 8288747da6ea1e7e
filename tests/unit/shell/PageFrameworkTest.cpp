// The page registry and the history kept as pages are shown.

#include <gtest/gtest.h>

#include "src/shell/pages/HomePanel.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/pages/LevelPlayPopup.h"
#include "src/puzzle/level/GameManager.h"
#include "src/shell/pages/QuitPopups.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using namespace KelvadoPuzzle;
using KelvadoPuzzle::testing::ShellApp;

struct Registry : ::testing::Test {
    ShellApp shell;
    engine::GameObject* root = nullptr;
    UIController* controller = nullptr;

    void SetUp() override {
        root = &engine::GameObject::Create("UIController");
        controller = &root->AddComponent<UIController>();
    }
    template <class T>
    T& Add(const char* name) {
        engine::GameObject& go = engine::GameObject::Create(name, &root->transform());
        T& page = go.AddComponent<T>();
        go.SetActive(false);
        return page;
    }
};

TEST_F(Registry, ShowingADisplayedPageNeitherCallsBackNorAddsHistory) {
    Add<HomePanel>("HomePanel");
    Add<LevelPlayPopup>("LevelPlayPopup");
    controller->Init();
    int opened = 0;
    UIController::ShowPage<HomePanel>([&] { ++opened; });
    UIController::ShowPage<LevelPlayPopup>([&] { ++opened; });
    UIController::ShowPage<LevelPlayPopup>([&] { ++opened; });
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(BackHandler::Names(), (std::vector<std::string>{"HomePanel", "LevelPlayPopup"}));
}

TEST_F(Registry, AMainPanelStartsTheHistoryAfresh) {
    Add<HomePanel>("HomePanel");
    Add<LevelPanel>("LevelPanel");
    Add<LevelPlayPopup>("LevelPlayPopup");
    controller->Init();
    UIController::ShowPage<LevelPanel>();
    UIController::ShowPage<LevelPlayPopup>();
    UIController::HidePage<HomePanel>();
    UIController::ShowPage<HomePanel>();
    EXPECT_EQ(BackHandler::Names(), std::vector<std::string>{"HomePanel"});
}

TEST_F(Registry, ShowingPausesTheBoardExceptForTheLevelScreenAndHidingResumesIt) {
    Add<HomePanel>("HomePanel");
    Add<LevelPanel>("LevelPanel");
    controller->Init();
    UIController::ShowPage<HomePanel>();
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Pause);
    UIController::ShowPage<LevelPanel>();
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Playing);
    UIController::ShowPage<HomePanel>();  // already shown: the mode still follows the page
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Pause);
    UIController::HidePage<HomePanel>();
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Playing);
    EXPECT_FALSE(UIController::IsPageDisplayed<HomePanel>());
}

TEST_F(Registry, ADuplicatePageClassIsReportedAndTheFirstWins) {
    HomePanel& first = Add<HomePanel>("HomePanel");
    Add<HomePanel>("HomePanel");
    engine::LogCapture log;
    controller->Init();
    EXPECT_EQ(UIController::GetPage<HomePanel>(), &first);
    EXPECT_TRUE(log.Contains("[UI Controller] Page HomePanel is already added to the Popup Utils. Please remove the "
                             "duplicate object to resolve this issue."));
    EXPECT_EQ(UIController::Pages().size(), 1u);
}

TEST_F(Registry, ByTypeFormsIgnoreUnregisteredPages) {
    controller->Init();
    bool closed = false;
    UIController::ShowPageByType(typeid(QuitGamePopup));
    UIController::HidePageByType(typeid(QuitGamePopup), [&] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(BackHandler::Names().empty());
}

TEST_F(Registry, HomePanelShowsTheLevelReached) {
    HomePanel& home = Add<HomePanel>("HomePanel");
    engine::GameObject& label = engine::GameObject::Create("Label", &home.transform());
    home.levelText = &label.AddComponent<engine::Text>();
    controller->Init();
    GameManager::SetLevelIndex(7);
    UIController::ShowPage<HomePanel>();
    EXPECT_EQ(home.levelText->text(), "Level 7");
}

}  // namespace
