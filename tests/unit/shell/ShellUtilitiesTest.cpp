// The small shell utilities: duration texts, colour hex, screen-shape rules, the camera
// widening, the first-run clean-up and the runner kept across scenes.

#include <gtest/gtest.h>

#include "engine/platform/DataDirectory.h"
#include "src/progression/save/PrefManager.h"
#include "src/shell/core/CameraScaler.h"
#include "src/shell/core/CoreExtensions.h"
#include "src/shell/core/CoroutineRunner.h"
#include "src/shell/core/GameLoader.h"
#include "src/shell/core/UIUtils.h"
#include "engine/ui/Button.h"
#include "src/shell/core/ButtonScaler.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using namespace KelvadoPuzzle;
using KelvadoPuzzle::testing::ShellApp;

// Left-over seconds are dropped, never rounded up: 7261 s is 2 h, 1 min and 1 s and reads "2h 1m",
// while 59 s reads "0m". Zero minutes are left out after an hour, so 3600 gives "1h", and a
// negative duration reads as zero.
TEST(CoreExtensions, HourMinuteTexts) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{3600, "1h"}, {5400, "1h 30m"}, {600, "10m"}, {0, "0m"}, {59, "0m"}, {7261, "2h 1m"}, {-30, "0m"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CoreExtensions::ToHourMinuteString(c.seconds), c.text) << c.seconds;
        // The fractional form must agree with the whole seconds: 59.9 still reads "0m", where
        // rounding to 60 would give "1m".
        EXPECT_EQ(CoreExtensions::ToHourMinuteString(static_cast<double>(c.seconds) + 0.9), c.text) << c.seconds;
    }
}

// Each channel is limited to 0..1, multiplied by 255 and cut down: 0.5 gives 127.5, so 7F, and
// 0.999 gives 254.7, so FE rather than FF. Alpha does not appear in the text.
TEST(CoreExtensions, HexClampsAndTruncatesEachChannel) {
    EXPECT_EQ(CoreExtensions::ToHex({1, 0, 0.5f, 0.2f}), "#FF007F");
    EXPECT_EQ(CoreExtensions::ToHex({2, -1, 0.999f, 1}), "#FF00FE");
}

TEST(CoreExtensions, AddScalerGivesPressFeedbackByShape) {
    ShellApp shell;
    auto& round = engine::GameObject::Create("Close").AddComponent<engine::Button>();
    auto& rect = engine::GameObject::Create("Continue").AddComponent<engine::Button>();
    auto& label = engine::GameObject::Create("Label", &rect.transform());
    CoreExtensions::AddScaler(&round, ButtonShape::Round);
    CoreExtensions::AddScaler(&rect, ButtonShape::Rectangle, &label.transform());
    // This call names no target, yet the label given by the call before must remain the target, as
    // checked below.
    CoreExtensions::AddScaler(&rect, ButtonShape::Rectangle);  // again: the same scaler is reused
    CoreExtensions::AddScaler(nullptr, ButtonShape::Round);    // nothing for an absent button

    ASSERT_NE(round.gameObject().GetComponent<ButtonScaler>(), nullptr);
    EXPECT_FLOAT_EQ(round.gameObject().GetComponent<ButtonScaler>()->scaleDownValue, 0.85f);
    EXPECT_EQ(rect.gameObject().GetComponents<ButtonScaler>().size(), 1u);
    EXPECT_FLOAT_EQ(rect.gameObject().GetComponent<ButtonScaler>()->scaleDownValue, 0.95f);
    EXPECT_EQ(rect.gameObject().GetComponent<ButtonScaler>()->targetTransform.Get(), &label.transform());
    EXPECT_EQ(round.colors().pressedColor, (engine::Color{1, 1, 1, 1}));
}

TEST(CoreExtensions, CacheComponentReportsAMissingComponent) {
    ShellApp shell;
    engine::GameObject& go = engine::GameObject::Create("Panel");
    engine::LogCapture log;
    // Starts as a non-null value so that the null check below proves the failed lookup overwrote
    // it.
    CameraScaler* scaler = reinterpret_cast<CameraScaler*>(1);
    EXPECT_FALSE(CoreExtensions::CacheComponent(go, scaler));
    EXPECT_EQ(scaler, nullptr);
    EXPECT_TRUE(log.Contains("Panel doesn't have CameraScaler script added to it"));
}

TEST(UIUtils, NineBySixteenIsNotWide) {
    EXPECT_FALSE(UIUtils::IsWideAspect(540.0f / 960.0f));
    EXPECT_TRUE(UIUtils::IsWideAspect(3.0f / 4.0f));
    EXPECT_FALSE(UIUtils::IsWideAspect(1080.0f / 2400.0f));
}

// 768 x 1024 has an aspect of 0.75 and is wide, so the match goes to 1, the height. Returning to
// 540 x 960 must bring it back to 0, so the value is written in both cases.
TEST(UIUtils, CanvasMatchesHeightOnWideScreens) {
    ShellApp shell;
    engine::GameObject& go = engine::GameObject::Create("Canvas");
    auto& scaler = go.AddComponent<engine::CanvasScaler>();
    shell.app.SetScreenSize(768, 1024);
    UIUtils::MatchSize(scaler);
    EXPECT_EQ(scaler.matchWidthOrHeight, 1.0f);
    shell.app.SetScreenSize(540, 960);
    UIUtils::MatchSize(scaler);
    EXPECT_EQ(scaler.matchWidthOrHeight, 0.0f);
}

// The third argument is half a width. A half height of 5 at aspect 0.5 shows only 2.5 to each
// side, so it grows to 6 / 0.5 = 12; 8 at aspect 1 already shows 8 and is kept.
TEST(CameraScaler, NarrowScreensShowAtLeastTheMinimumWidth) {
    EXPECT_FLOAT_EQ(CameraScaler::FitHalfHeight(5, 0.5f, 6), 12);
    EXPECT_FLOAT_EQ(CameraScaler::FitHalfHeight(8, 1.0f, 6), 8);  // already wide enough
}

TEST(GameLoader, OnlyTheFirstRunDeletesTheLevelFiles) {
    ShellApp shell;
    auto* data = shell.app.GetService<engine::DataDirectory>();
    data->WriteAllText("CurrentLevel.json", "{}");
    data->WriteAllText("RestartLevel.json", "{}");
    GameLoader::CheckStoredPrefs();
    EXPECT_FALSE(data->Exists("CurrentLevel.json"));
    EXPECT_FALSE(data->Exists("RestartLevel.json"));
    // The stored value marks the first run as done; the next call finds it and leaves the level
    // files alone.
    EXPECT_EQ(PrefManager::GetInt("FirstTime"), 10);

    data->WriteAllText("CurrentLevel.json", "{}");
    GameLoader::CheckStoredPrefs();  // a second run keeps them
    EXPECT_TRUE(data->Exists("CurrentLevel.json"));

    // Clearing the preferences removes that mark too, so the following call counts as a first run
    // and deletes the file again.
    PrefManager::Clear();  // as after clearing the preference store
    GameLoader::CheckStoredPrefs();
    EXPECT_FALSE(data->Exists("CurrentLevel.json"));
}

TEST(CoroutineRunner, OneRunnerKeptAcrossScenesAndNoneWhileQuitting) {
    ShellApp shell;
    shell.app.RegisterScene("A", [](engine::Scene&) {});
    shell.app.LoadScene(0);
    CoroutineRunner* runner = CoroutineRunner::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->gameObject().name(), "CoroutineRunner");
    shell.app.LoadScene(0);
    // A frame runs after the second load, so a runner tied to the old scene would have had time to
    // go before the pointers are compared.
    shell.Step();
    EXPECT_EQ(CoroutineRunner::Instance(), runner);
    shell.app.Quit();
    EXPECT_EQ(CoroutineRunner::Instance(), nullptr);
}

}  // namespace
