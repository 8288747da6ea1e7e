// The press feedback of the buttons of the level flow pages, popups and settings, through the
// real input path: while a finger is down on a button it shrinks to its shape's depth (round
// buttons more than rectangular ones) with no colour tint, and it springs back when released.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/ui/Button.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/shell/pages/LevelFailedPopup.h"
#include "src/shell/pages/QuitPopups.h"
#include "src/shell/settings/LevelSettingPopup.h"
#include "src/shell/settings/SettingPopup.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle {
namespace {

using testing::FlowGame;

constexpr float Rectangle = 0.95f, Round = 0.85f;

struct PressCase {
    const char* name;
    std::function<void()> open;  // shows the page (the home screen is up already)
    const char* button;          // path under the page controller
    float pressedScale;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.button; }

class PressFeedbackTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressFeedbackTest, ButtonShrinksWithoutTintWhilePressedAndSpringsBack) {
    const PressCase& c = GetParam();
    FlowGame game;
    if (c.open) c.open();
    game.StepSeconds(1.0);  // page motions settled
    engine::GameObject* object = FlowGame::PageObject(c.button);
    ASSERT_TRUE(object && object->activeInHierarchy()) << c.button;
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);

    game.Input().InjectPress(FlowGame::ScreenCenter(*object));
    game.StepSeconds(0.2);
    EXPECT_EQ(button->currentSelectionState(), engine::SelectionState::Pressed);
    EXPECT_NEAR(object->transform().localScale().x, c.pressedScale, 1e-3f);
    EXPECT_NEAR(object->transform().localScale().y, c.pressedScale, 1e-3f);
    const engine::Color tint = button->targetGraphic()->tintColor();
    EXPECT_FLOAT_EQ(tint.r, 1.0f);
    EXPECT_FLOAT_EQ(tint.g, 1.0f);
    EXPECT_FLOAT_EQ(tint.b, 1.0f);

    // Let go beside the button: no click, only the spring back.
    game.Input().InjectRelease({2, 2});
    game.StepSeconds(0.3);
    EXPECT_NEAR(object->transform().localScale().x, 1.0f, 1e-3f);
}

void ShowNoMoreLives() {
    LivesSystem::TakeLife(1);
    UIController::ShowPageByClassName("NoMoreLivesPopup");
}
// The gift-code button shows only while the gift codes are in the game.
void ShowSettingsWithGiftCodes() {
    struct NoGiftCodes : IGiftCodes {
        void OpenGiftCode() override {}
    };
    engine::App::Current().SetService<IGiftCodes>(std::make_shared<NoGiftCodes>());
    UIController::ShowPage<SettingPopup>();
}
void ShowContinueOffer() { UIController::ShowPage<ContinueOnFailedPopup, LevelFailedType>(LevelFailedType::NoMoves); }

INSTANTIATE_TEST_SUITE_P(
    LevelFlowPages, PressFeedbackTest,
    ::testing::Values(
        PressCase{"HomePlay", {}, "HomePanel/LevelButton", Rectangle},
        PressCase{"PreviewClose", [] { UIController::ShowPage<LevelPlayPopup>(); }, "LevelPlayPopup/Card/CloseButton", Round},
        PressCase{"PreviewPlay", [] { UIController::ShowPage<LevelPlayPopup>(); }, "LevelPlayPopup/Card/ConfirmButton",
                  Rectangle},
        PressCase{"OfferClose", ShowContinueOffer, "ContinueOnFailedPopup/Card/CloseButton", Round},
        PressCase{"OfferPurchase", ShowContinueOffer, "ContinueOnFailedPopup/Card/PurchaseButton", Rectangle},
        PressCase{"OfferCoinBox", ShowContinueOffer, "ContinueOnFailedPopup/Card/CoinBox", Rectangle},
        PressCase{"FailedClose", [] { UIController::ShowPage<LevelFailedPopup>(); }, "LevelFailedPopup/Card/CloseButton",
                  Round},
        PressCase{"FailedTryAgain", [] { UIController::ShowPage<LevelFailedPopup>(); },
                  "LevelFailedPopup/Card/ConfirmButton", Rectangle},
        PressCase{"QuitLevelConfirm", [] { UIController::ShowPage<QuitLevelPopup>(); },
                  "QuitLevelPopup/Card/ConfirmButton", Rectangle},
        PressCase{"QuitGameClose", [] { UIController::ShowPage<QuitGamePopup>(); }, "QuitGamePopup/Card/CloseButton",
                  Round},
        PressCase{"LivesClose", ShowNoMoreLives, "NoMoreLivesPopup/Card/CloseButton", Round},
        PressCase{"LivesRefill", ShowNoMoreLives, "NoMoreLivesPopup/Card/RefillButton", Rectangle},
        PressCase{"SettingsClose", [] { UIController::ShowPage<SettingPopup>(); }, "SettingPopup/Card/CloseButton", Round},
        PressCase{"SettingsGiftCode", ShowSettingsWithGiftCodes, "SettingPopup/Card/GiftCodeButton", Rectangle},
        PressCase{"SettingsSoundToggle", [] { UIController::ShowPage<SettingPopup>(); }, "SettingPopup/Card/SoundOn",
                  Round},
        PressCase{"LevelSettingsExit", [] { UIController::ShowPage<LevelSettingPopup>(); },
                  "LevelSettingPopup/Exit/ExitButton", Round},
        PressCase{"ShopClose", [] { UIController::ShowPageByClassName("ShopPopup"); }, "ShopPopup/Card/CloseButton",
                  Round}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace KelvadoPuzzle
