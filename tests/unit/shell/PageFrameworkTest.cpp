// The page registry, the history kept as pages are shown, and the popup motion every page
// comes and goes with.

#include <gtest/gtest.h>

#include "src/shell/pages/HomePanel.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/pages/LevelPlayPopup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/puzzle/board/GameManager.h"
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

// A page that only comes and goes: whatever motion its builder gave it.
class Dialog : public UIPage {
public:
    void Init() override {}
};

// Pages on a 540 x 960 canvas, the way the game scene builds them: a full-screen page root with
// the moving card (or banner) in its middle.
struct PopupMotion : ::testing::Test {
    ShellApp shell;
    Dialog* page = nullptr;
    engine::RectTransform* card = nullptr;
    int closed = 0;

    void SetUp() override {
        auto& canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::RectTransform::From(&canvas.transform())->SetSizeDelta({540, 960});
        auto& root = engine::GameObject::CreateWith<engine::RectTransform>("UIController", &canvas.transform());
        engine::RectTransform::From(&root.transform())->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& pageObject = engine::GameObject::CreateWith<engine::RectTransform>("Dialog", &root.transform());
        engine::RectTransform::From(&pageObject.transform())->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        page = &pageObject.AddComponent<Dialog>();
        pageObject.SetActive(false);
        auto& cardObject = engine::GameObject::CreateWith<engine::RectTransform>("Card", &pageObject.transform());
        card = engine::RectTransform::From(&cardObject.transform());
        card->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {400, 300});
        engine::Canvas::ForceUpdateCanvases();
        root.AddComponent<UIController>().Init();
    }
    void Hide() {
        UIController::HidePage<Dialog>([this] { ++closed; });
    }
    void Wait(double seconds) { shell.StepUntil(shell.app.time().realtimeSinceStartup() + seconds); }
};

// The dialogs' pop: set a little larger and settle to exactly 1 over 0.4 s; the hide completes
// even when the page's animations are stopped, since the page is marked hidden in it.
TEST_F(PopupMotion, ADialogSettlesFromAboveOneAndAStoppedHideStillHidesIt) {
    page->animPopup = ScaleAnimation(card);
    UIController::ShowPage<Dialog>();
    EXPECT_FLOAT_EQ(card->localScale().x, 1.02f);
    Wait(0.3);
    EXPECT_NE(card->localScale().x, 1.0f);  // still settling: the back-out ease dips just below 1
    Wait(0.15);
    EXPECT_EQ(card->localScale().x, 1.0f);

    Hide();
    UIController::StopAllPageAnimations();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(page->IsPageDisplayed());
    EXPECT_FALSE(page->gameObject().activeSelf());

    UIController::ShowPage<Dialog>();
    Hide();
    EXPECT_TRUE(page->IsPageDisplayed());  // displayed until the 0.01 s hide has played
    Wait(0.05);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(page->IsPageDisplayed());
    EXPECT_EQ(card->localScale().x, 1.0f);
}

// The banners' slide comes down from one parent height above its place and leaves one parent
// height below it; stopped mid-way out, it is back in place and the page is hidden.
TEST_F(PopupMotion, ABannerSlidesAParentHeightAndAStoppedHideStillHidesIt) {
    page->animSlide = MoveAnimation(card, MoveAnimation::Travel::ParentHeight);
    const engine::Vec3 home = card->localPosition();
    UIController::ShowPage<Dialog>();
    EXPECT_FLOAT_EQ(card->localPosition().y, home.y + 960);
    Wait(0.3);
    EXPECT_EQ(card->localPosition().y, home.y);

    Hide();
    Wait(0.17);  // the back-in ease first pulls up a little, then drops
    EXPECT_LT(card->localPosition().y, home.y - 480);
    Wait(0.1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(card->localPosition().y, home.y);

    UIController::ShowPage<Dialog>();
    Wait(0.3);
    Hide();
    Wait(0.1);
    UIController::StopAllPageAnimations();
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(page->IsPageDisplayed());
    EXPECT_EQ(card->localPosition().y, home.y);
}

// Without a motion a page shows and hides at once.
TEST_F(PopupMotion, APageWithoutAMotionHidesAtOnce) {
    engine::LogCapture log;
    UIController::ShowPage<Dialog>();
    Hide();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(page->IsPageDisplayed());
    EXPECT_EQ(card->localScale().x, 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
