// The back button's rules over the page framework, one scenario per row: the pages shown
// (oldest first), the state of the game, and what is displayed and remembered afterwards.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "src/puzzle/board/GameManager.h"
#include "src/shell/pages/HomePanel.h"
#include "src/shell/pages/LevelCompletePanel.h"
#include "src/shell/pages/LevelFailedPopup.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/pages/LevelPlayPopup.h"
#include "src/shell/pages/LoadingPopup.h"
#include "src/shell/pages/MainPanels.h"
#include "src/shell/pages/OutOfMovesPopup.h"
#include "src/shell/pages/QuitPopups.h"
#include "src/shell/ui/ILives.h"
#include "src/shell/ui/ITutorialState.h"
#include "src/shell/ui/SuccessErrorPopup.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using namespace KelvadoPuzzle;
using KelvadoPuzzle::testing::ShellApp;

// Stand-ins for dialogs of other parts of the game that the back rules recognise by class.
class SimplePage : public UIPage {
public:
    void Init() override {}
    void PlayShowAnimation() override {}
    void PlayHideAnimation(std::function<void()> done) override {
        if (done) done();
    }
};
class UnlockBoosterPopup : public SimplePage {};
class ContinueOnFailedPopup : public SimplePage {};
class NoMoreLivesPopup : public SimplePage {};
class BoosterGuidePopUp : public SimplePage {
public:
    // Counts the taps the page receives. The override does not hide the page, so a test can tell a
    // back press that was handed to the page from one that closed it.
    int backgroundTaps = 0;
    void OnBackground() override { ++backgroundTaps; }
};

// Answers as the tutorial service with a plain switch; a single row of the table turns it on.
struct FakeTutorials : ITutorialState {
    bool active = false;
    bool IsTutorialActive() const override { return active; }
};

// Only `full` varies between the phases of a test. HasLives stays true and TakeLife does nothing,
// so no life is lost as a side effect.
struct FakeLives : ILives {
    bool full = true;
    bool LivesFullOrInfinite() override { return full; }
    bool HasLives() override { return true; }
    void TakeLife() override {}
};

// The app is the base class, so it is built, and the registry and history are cleared, before the
// constructor below creates any page.
struct PageSet : ShellApp {
    UIController* controller = nullptr;

    // The order matters: the controller's object comes first because every page is made its child,
    // and Init comes last because it registers the pages that exist by then. A page added after
    // Init would not be found by ShowPageByClassName or GetPage. The order of the Add calls also
    // fixes the order in which Displayed lists the pages, so moving one can change the lists the
    // rows must expect.
    PageSet() {
        engine::GameObject& root = engine::GameObject::Create("UIController");
        controller = &root.AddComponent<UIController>();
        Add<HomePanel>("HomePanel");
        Add<ShopPanel>("ShopPanel");
        Add<LevelPanel>("LevelPanel");
        Add<LevelPlayPopup>("LevelPlayPopup");
        Add<LevelCompletePanel>("LevelCompletePanel");
        Add<OutOfMovesPopup>("OutOfMovesPopup");
        Add<ContinueOnFailedPopup>("ContinueOnFailedPopup");
        Add<LevelFailedPopup>("LevelFailedPopup");
        Add<NoMoreLivesPopup>("NoMoreLivesPopup");
        Add<UnlockBoosterPopup>("UnlockBoosterPopup");
        Add<BoosterGuidePopUp>("BoosterGuidePopUp");
        Add<QuitLevelPopup>("QuitLevelPopup");
        Add<QuitGamePopup>("QuitGamePopup");
        Add<LoadingPopup>("LoadingPopup");
        Add<SuccessErrorPopup>("SuccessErrorPopup");
        controller->Init();
    }
    // The object's name has to equal the class name: Displayed reports object names, while the
    // rows show pages by class name and write both expected lists with the same strings. The
    // object is switched off after its page is added, so a case starts with nothing on screen.
    template <class T>
    void Add(const char* name) {
        engine::GameObject& go = engine::GameObject::Create(name, &controller->transform());
        go.AddComponent<T>();
        go.SetActive(false);
    }
    // Walks the controller's own list rather than the history, which lets a test catch the two
    // disagreeing. The order in which the pages were shown is lost here.
    std::vector<std::string> Displayed() const {
        std::vector<std::string> names;
        for (UIPage* page : UIController::Pages())
            if (page->IsPageDisplayed()) names.push_back(page->gameObject().name());
        return names;
    }
};

using Names = std::vector<std::string>;

// Rows fill the fields by position, so a new field belongs at the end or every row has to change.
struct BackCase {
    const char* name;
    Names shown;  // shown in this order
    // The mode at the moment of the back press, not while the pages are being shown.
    GameMode mode = GameMode::Pause;
    bool tutorialActive = false;
    Names displayedAfter;
    // Kept apart from displayedAfter because the two may differ: after LevelFailedReturnsHome only
    // HomePanel is displayed, yet the history still holds HomePanel, LevelPanel and
    // LevelFailedPopup.
    Names historyAfter;
};
// Test listings show the case's name, not its bytes.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

// The fixture holds nothing; each row builds its own PageSet in the test body, so no page or
// history entry carries over from one row to the next.
class BackRules : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackRules, BackButton) {
    const BackCase& c = GetParam();
    PageSet pages;
    // The last name is the page on top, the one the back press meets first. In the toast row
    // SuccessErrorPopup is shown last and closes, while the OutOfMovesPopup under it stays.
    for (const std::string& name : c.shown) UIController::ShowPageByClassName(name);
    // Showing a page sets the mode as well, to Pause or, for the level screen, to Playing. The
    // row's mode is therefore written after the pages are up; written earlier, the Win row would
    // lose its value before the back press.
    GameManager::SetGameMode(c.mode);
    auto tutorials = std::make_shared<FakeTutorials>();
    tutorials->active = c.tutorialActive;
    // The service has to be in place before BackEvent, which is where the rules ask whether a
    // tutorial is running.
    pages.app.SetService<ITutorialState>(tutorials);

    BackHandler::BackEvent();
    // One 0.02 s frame passes before the checks, so they describe a state that lasts and not just
    // the instant after the press.
    pages.Step();

    EXPECT_EQ(pages.Displayed(), c.displayedAfter);
    EXPECT_EQ(BackHandler::Names(), c.historyAfter);
}

// Displayed pages are listed in registration order; the history oldest first.
INSTANTIATE_TEST_SUITE_P(
    PageFramework, BackRules,
    ::testing::Values(
        BackCase{"HomeAloneAsksToQuitTheGame", {"HomePanel"}, GameMode::Pause, false,
                 {"HomePanel", "QuitGamePopup"}, {"HomePanel", "QuitGamePopup"}},
        BackCase{"ShopAloneAsksToQuitTheGame", {"ShopPanel"}, GameMode::Pause, false,
                 {"ShopPanel", "QuitGamePopup"}, {"ShopPanel", "QuitGamePopup"}},
        BackCase{"LevelScreenAsksToQuitTheLevelAndKeepsTheHistory", {"HomePanel", "LevelPanel"}, GameMode::Playing, false,
                 {"HomePanel", "LevelPanel", "QuitLevelPopup"}, {"HomePanel", "LevelPanel", "QuitLevelPopup"}},
        BackCase{"PopupClosesAndTheScreenBelowStays", {"HomePanel", "LevelPlayPopup"}, GameMode::Pause, false,
                 {"HomePanel"}, {"HomePanel"}},
        BackCase{"IgnoredWhileOutOfMovesIsOpen", {"LevelPanel", "OutOfMovesPopup"}, GameMode::Pause, false,
                 {"LevelPanel", "OutOfMovesPopup"}, {"LevelPanel", "OutOfMovesPopup"}},
        BackCase{"IgnoredWhileLevelCompleteIsOpen", {"LevelPanel", "LevelCompletePanel"}, GameMode::Pause, false,
                 {"LevelPanel", "LevelCompletePanel"}, {"LevelPanel", "LevelCompletePanel"}},
        BackCase{"IgnoredWhileUnlockBoosterIsOpen", {"HomePanel", "UnlockBoosterPopup"}, GameMode::Pause, false,
                 {"HomePanel", "UnlockBoosterPopup"}, {"HomePanel", "UnlockBoosterPopup"}},
        BackCase{"IgnoredWhileLoadingIsOpen", {"HomePanel", "LoadingPopup"}, GameMode::Pause, false,
                 {"HomePanel", "LoadingPopup"}, {"HomePanel", "LoadingPopup"}},
        BackCase{"IgnoredWhileTheWinIsDeclared", {"HomePanel", "LevelPlayPopup"}, GameMode::Win, false,
                 {"HomePanel", "LevelPlayPopup"}, {"HomePanel", "LevelPlayPopup"}},
        BackCase{"IgnoredDuringATutorial", {"HomePanel", "LevelPlayPopup"}, GameMode::Pause, true,
                 {"HomePanel", "LevelPlayPopup"}, {"HomePanel", "LevelPlayPopup"}},
        BackCase{"LevelFailedReturnsHome", {"HomePanel", "LevelPanel", "LevelFailedPopup"}, GameMode::Pause, false,
                 {"HomePanel"}, {"HomePanel", "LevelPanel", "LevelFailedPopup"}},
        BackCase{"ContinueOfferClosesIntoLevelFailed", {"HomePanel", "LevelPanel", "ContinueOnFailedPopup"},
                 GameMode::Pause, false, {"HomePanel", "LevelPanel", "LevelFailedPopup"},
                 {"HomePanel", "LevelPanel", "LevelFailedPopup"}},
        BackCase{"ToastClosesEvenAboveAProtectedDialog", {"LevelPanel", "OutOfMovesPopup", "SuccessErrorPopup"},
                 GameMode::Pause, false, {"LevelPanel", "OutOfMovesPopup"}, {"LevelPanel", "OutOfMovesPopup"}},
        BackCase{"EmptyHistoryDoesNothing", {}, GameMode::Pause, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackRulesSpecial, LevelFailedBackLeavesTheLevelScreen) {
    PageSet pages;
    // Raised by hand so that the final check sees the flag go from true to false, and does not
    // pass merely because it was never set.
    GameManager::SetIsLevelScreen(true);
    for (const char* name : {"HomePanel", "LevelPanel", "LevelFailedPopup"}) UIController::ShowPageByClassName(name);
    BackHandler::BackEvent();
    EXPECT_FALSE(GameManager::IsLevelScreen());
}

// Both checks are needed: one tap shows the press reached the guide, and the guide still being
// displayed shows the rules did not close it as they close an ordinary popup.
TEST(BackRulesSpecial, BoosterGuideHandlesTheBackItself) {
    PageSet pages;
    for (const char* name : {"LevelPanel", "BoosterGuidePopUp"}) UIController::ShowPageByClassName(name);
    BackHandler::BackEvent();
    auto* guide = UIController::GetPage<BoosterGuidePopUp>();
    EXPECT_EQ(guide->backgroundTaps, 1);
    EXPECT_TRUE(guide->IsPageDisplayed());
}

// The same stack is tried with both answers of the lives service. With full lives one press closes
// LevelPlayPopup and the NoMoreLivesPopup below it; without them only the top popup goes.
TEST(BackRulesSpecial, ClosingAPopupAboveNoMoreLivesWithFullLivesClosesThatToo) {
    PageSet pages;
    for (const char* name : {"HomePanel", "NoMoreLivesPopup", "LevelPlayPopup"}) UIController::ShowPageByClassName(name);
    auto lives = std::make_shared<FakeLives>();
    pages.app.SetService<ILives>(lives);
    lives->full = true;
    BackHandler::BackEvent();
    EXPECT_EQ(pages.Displayed(), Names{"HomePanel"});
    EXPECT_EQ(BackHandler::Names(), Names{"HomePanel"});

    // The first press left HomePanel alone on screen and in the history, so showing the two popups
    // again rebuilds the starting stack.
    for (const char* name : {"NoMoreLivesPopup", "LevelPlayPopup"}) UIController::ShowPageByClassName(name);
    lives->full = false;
    BackHandler::BackEvent();
    EXPECT_EQ(pages.Displayed(), (Names{"HomePanel", "NoMoreLivesPopup"}));
}

// Leaving through the quit dialog ends on the failed popup: the dialog itself is gone, and
// HomePanel and LevelPanel stay displayed beneath LevelFailedPopup.
TEST(BackRulesSpecial, QuitLevelCountsAsFailing) {
    PageSet pages;
    for (const char* name : {"HomePanel", "LevelPanel"}) UIController::ShowPageByClassName(name);
    BackHandler::BackEvent();  // the quit-level dialog
    UIController::GetPage<QuitLevelPopup>()->QuitLevel();
    EXPECT_EQ(pages.Displayed(), (Names{"HomePanel", "LevelPanel", "LevelFailedPopup"}));
}

}  // namespace
