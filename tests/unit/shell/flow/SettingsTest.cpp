// The two settings popups in the running game: the home screen's switches, account actions and
// privacy link, and the level screen's fan-out with its exit to the quit dialog.

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "src/account/TopLayerView.h"
#include "src/online/GoogleSdkRuntime.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/pages/QuitPopups.h"
#include "src/shell/audio/SettingTogglesManager.h"
#include "src/shell/settings/LevelSettingPopup.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle {
namespace {

using testing::FlowGame;
namespace online = Kelvado::OnlineSdk;

// A bootstrap flow whose account actions fail with a given message.
class FailingAccountFlow : public online::IGoogleSdkBootstrapFlow {
public:
    // Copied into the routine when an account action starts, so a test can change it between two
    // presses.
    std::string message;
    const online::JwtSession* GetJwtSession() const override { return nullptr; }
    bool HasBillingService() const override { return false; }
    bool IsBootstrapCompleted() const override { return true; }
    std::string GetLocalizedPrice(const online::RechargeProductDefinition*) override { return {}; }
    void StartPurchase(const online::RechargeProductDefinition*, std::function<void()>) override {}
    // The bare co_return makes this a coroutine that ends at once; the callback is not called.
    engine::Routine RedeemRoutine(std::string, online::OnlineResultCallback) override { co_return; }
    engine::Routine RedeemDetailedRoutine(std::string, online::ServiceCallback<online::RedeemResponseData>) override {
        co_return;
    }
    engine::Routine SignOutRoutine(online::OnlineResultCallback cb) override { return Fail(message, cb); }
    engine::Routine SwitchAccountRoutine(online::OnlineResultCallback cb) override { return Fail(message, cb); }
    void MarkCloudSaveDirty(std::string) override {}
    void SaveCloudSaveNow(std::string) override {}

private:
    // The parameters are taken by value because a coroutine keeps copies of them in its frame.
    // References could dangle if the body ran after the caller had returned.
    static engine::Routine Fail(std::string message, online::OnlineResultCallback cb) {
        cb(false, message);
        co_return;
    }
};

class SettingsTest : public ::testing::Test {
protected:
    FlowGame game;

    // Needs the home screen to be up, since it goes through that page's button. The three frames
    // let the popup open before the caller looks at it.
    SettingPopup& OpenSettings() {
        UIController::GetPage<HomePanel>()->SettingButton->Press();
        game.Step(3);
        return *UIController::GetPage<SettingPopup>();
    }
};

TEST_F(SettingsTest, HomeSettingsOpenWithTouchAndCloseOnBack) {
    // Drops the sounds recorded so far, so that the one "touch" expected below comes from the
    // settings button.
    game.Audio().ClearRecords();
    SettingPopup& popup = OpenSettings();
    EXPECT_TRUE(popup.IsPageDisplayed());
    EXPECT_EQ(game.Sounds(), std::vector<std::string>{"touch"});
    // Both privacy buttons stay hidden in the popup, which is why the privacy test calls their
    // handlers directly.
    EXPECT_FALSE(popup.privacyButton->gameObject().activeSelf());
    EXPECT_FALSE(popup.privacySetting->gameObject().activeSelf());
    BackHandler::BackEvent();
    game.Step(3);
    EXPECT_FALSE(popup.IsPageDisplayed());
    EXPECT_TRUE(UIController::IsPageDisplayed<HomePanel>());
    // The popup must also have taken its entry off the back stack, or the next back press would go
    // to a closed page.
    EXPECT_EQ(BackHandler::Names(), std::vector<std::string>{"HomePanel"});
}

TEST_F(SettingsTest, SoundSwitchClicksBeforeGoingSilent) {
    OpenSettings();
    auto* toggles = UIController::GetPage<SettingPopup>()->gameObject().GetComponentInChildren<SettingTogglesManager>();
    ASSERT_NE(toggles, nullptr);
    // Cleared after the popup has opened, so its opening sound is not taken for the switch's
    // click.
    game.Audio().ClearRecords();
    toggles->soundToggleSprites[0]->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(GameManager::IsSoundEnable());
    // Sound is already off here, yet one "touch" was recorded, so the click has to be played
    // before the setting changes.
    EXPECT_EQ(game.Sounds(), std::vector<std::string>{"touch"});
    // The first sprite is the button shown while sound is on and the second the one shown while it
    // is off; a press swaps them.
    EXPECT_FALSE(toggles->soundToggleSprites[0]->activeSelf());
    EXPECT_TRUE(toggles->soundToggleSprites[1]->activeSelf());
    BackHandler::BackEvent();
    game.Step(3);
    // Still the single earlier entry: closing the popup with sound off adds nothing.
    EXPECT_EQ(game.Sounds(), std::vector<std::string>{"touch"});
}

TEST_F(SettingsTest, PrivacyButtonsOpenTheGameSettingsAddress) {
    std::vector<std::string> opened;
    // The launcher notes each address instead of opening a browser, and returns true to report
    // success.
    game.shell.app.GetService<engine::Application>()->SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    SettingPopup& popup = OpenSettings();
    popup.OnClickPrivacy();
    popup.OnClickPrivacySetting();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://kelvado.com/privacy", "https://kelvado.com/privacy"}));
}

TEST_F(SettingsTest, FailedAccountActionsShowTheirMessageOrTheFallback) {
    auto& flow = engine::GameObject::Create("Flow").AddComponent<FailingAccountFlow>();
    // Registered before the popup opens, because the account buttons show only when a flow is
    // there.
    online::GoogleSdkRuntime::Register(flow);
    SettingPopup& popup = OpenSettings();
    // An empty message brings up the action's own fallback text, while any other message is shown
    // unchanged.
    const struct {
        std::string message;
        bool signOut;
        std::string shown;
    } cases[] = {{"", true, "Sign out failed."},
                 {"", false, "Switch account failed."},
                 {"No network.", true, "No network."}};
    for (const auto& c : cases) {
        // Set before the press, since the routine takes its copy of the message when it starts. In
        // this popup rateAppButton signs out and moreAppButton switches account.
        flow.message = c.message;
        (c.signOut ? popup.rateAppButton : popup.moreAppButton)->Press();
        game.Step(2);
        ASSERT_NE(online::TopLayerView::Instance(), nullptr);
        EXPECT_EQ(online::TopLayerView::Instance()->message(), c.shown);
    }
    // The registration is made through static calls and the flow belongs to this test's game, so
    // it is withdrawn before the game goes away.
    online::GoogleSdkRuntime::Unregister(flow);
}

struct CountingGiftCodes : IGiftCodes {
    int opened = 0;
    void OpenGiftCode() override { ++opened; }
};

TEST_F(SettingsTest, AccountButtonsShowOnlyWithTheFeatureBehindThem) {
    // The defaulted comparison lets one EXPECT_EQ check all three buttons together.
    struct Shown {
        bool giftCode, signOut, switchAccount;
        bool operator==(const Shown&) const = default;
    };
    // The fields have other names than their roles: shareAppButton is the gift code, rateAppButton
    // the sign-out and moreAppButton the account switch.
    auto shown = [](const SettingPopup& popup) {
        return Shown{popup.shareAppButton->gameObject().activeSelf(), popup.rateAppButton->gameObject().activeSelf(),
                     popup.moreAppButton->gameObject().activeSelf()};
    };
    // Expects the popup to be open. It is closed and opened again because a service added
    // meanwhile is looked for when the popup opens.
    auto reopen = [&] {
        BackHandler::BackEvent();
        game.Step(3);
        return shown(OpenSettings());
    };
    EXPECT_EQ(shown(OpenSettings()), (Shown{false, false, false})) << "offline, without gift codes";
    game.shell.app.SetService<IGiftCodes>(std::make_shared<CountingGiftCodes>());
    EXPECT_EQ(reopen(), (Shown{true, false, false})) << "gift codes only";
    // The gift codes from the step before are still registered, so all three buttons are expected
    // now.
    auto& flow = engine::GameObject::Create("Flow").AddComponent<FailingAccountFlow>();
    online::GoogleSdkRuntime::Register(flow);
    EXPECT_EQ(reopen(), (Shown{true, true, true})) << "with an online flow";
    online::GoogleSdkRuntime::Unregister(flow);
}

TEST_F(SettingsTest, GiftCodeButtonOpensTheGiftCodes) {
    // The test keeps its own shared pointer so that it can read the count after handing the
    // service over.
    auto giftCodes = std::make_shared<CountingGiftCodes>();
    game.shell.app.SetService<IGiftCodes>(giftCodes);
    OpenSettings().shareAppButton->Press();
    EXPECT_EQ(giftCodes->opened, 1);
}

TEST_F(SettingsTest, LevelSettingsFanOutTurnsTheGearAndExitAsksToQuit) {
    game.StartLevel();
    auto* popup = UIController::GetPage<LevelSettingPopup>();
    ASSERT_NE(popup, nullptr);
    engine::Canvas* gearCanvas = popup->settingButton->gameObject().GetComponent<engine::Canvas>();
    // Three rounds of opening and closing show that the gear's angle, the sorting order and the
    // button positions don't drift from one use to the next.
    for (int i = 0; i < 3; ++i) {
        LevelSettingPopup::ToggleFromSettingButton();
        game.StepSeconds(0.6);
        EXPECT_TRUE(popup->IsPageDisplayed());
        EXPECT_NEAR(popup->icon->localRotationZ(), 180, 0.01);
        // The gear's canvas is raised while the fan is open and must return to 0 when it closes.
        EXPECT_EQ(gearCanvas->sortingOrder(), popup->openSortingOrder);
        // Once settled, the buttons stand in one column with the gear, at the same x.
        for (auto& button : popup->buttons) EXPECT_NEAR(button->position().x, popup->settingButton->position().x, 0.01);
        LevelSettingPopup::ToggleFromSettingButton();
        game.StepSeconds(0.6);
        EXPECT_FALSE(popup->IsPageDisplayed());
        EXPECT_NEAR(popup->icon->localRotationZ(), 0, 0.01);
        EXPECT_EQ(gearCanvas->sortingOrder(), 0);
        EXPECT_TRUE(UIController::IsPageDisplayed<LevelPanel>());
    }
    LevelSettingPopup::ToggleFromSettingButton();
    // Exit is pressed after only five frames, not the 0.6 seconds used above, so it has to work
    // soon after opening.
    game.Step(5);
    popup->onExitButton->Press();
    game.StepUntil([] { return UIController::IsPageDisplayed<QuitLevelPopup>(); }, 1.0);
    EXPECT_FALSE(popup->IsPageDisplayed());
    // The quit dialog sits directly on the level page: the settings popup must have left the back
    // stack on its way out.
    EXPECT_EQ(BackHandler::Names(), (std::vector<std::string>{"HomePanel", "LevelPanel", "QuitLevelPopup"}));
}

}  // namespace
}  // namespace KelvadoPuzzle
