#pragma once
// The real game started headless (start-up scene, then the game scene on its home screen) with
// a wall clock that moves only when told, every clip known to the silent audio backend, and the
// process-wide state of lives and coins reset around each test.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "src/scenes/GameScenes.h"
#include "src/shell/pages/ContinueOnFailedPopup.h"
#include "src/shell/pages/HomePanel.h"
#include "src/shell/pages/LevelPlayPopup.h"
#include "src/shell/pages/OutOfMovesPopup.h"
#include "src/shell/settings/SettingPopup.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace KelvadoPuzzle::testing {

inline constexpr std::int64_t kFlowStartUnixSeconds = 1711800000;

inline void ResetFlowState() {
    LivesSystem::Reset();
    CoinManager::Reset();
}

struct FlowGame {
    // Before the game: the fixture's reset runs ahead of the App's construction.
    struct Reset {
        Reset() { ResetFlowState(); }
        ~Reset() { ResetFlowState(); }
    } reset;
    ShellApp shell;
    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>();

    // `beforeStart` runs once the preferences exist, before the start-up scene loads. The
    // player has seen the first level's guided tutorial unless `beforeStart` clears its record.
    explicit FlowGame(const std::function<void()>& beforeStart = {}) {
        PrefManager::SetInt(SaveKeys::Tutorial(TutorialID::FirstLevel), 1);
        clock->SetUnixSeconds(kFlowStartUnixSeconds);
        shell.app.SetWallClock(clock);
        for (const auto& recipe : engine::DefaultSoundRecipes()) {
            engine::AudioClip clip;
            clip.name = recipe.first;
            engine::AudioSystem::For(shell.app).AddClip(clip);
        }
        if (beforeStart) beforeStart();
        RegisterGameScenes(shell.app);
        shell.app.LoadScene(0);
        StepUntil([] { return UIController::IsPageDisplayed<HomePanel>(); }, 4.0);
    }

    engine::SilentAudioBackend& Audio() {
        return static_cast<engine::SilentAudioBackend&>(engine::AudioSystem::For(shell.app).backend());
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& r : Audio().records())
            if (r.kind == engine::AudioRecord::Kind::Sound) names.push_back(r.clip);
        return names;
    }

    void Step(int frames = 1) { shell.Step(frames); }
    void StepSeconds(double seconds) { shell.StepUntil(shell.app.time().realtimeSinceStartup() + seconds); }
    // Steps until `done` holds, failing the test after `seconds`.
    void StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = shell.app.time().realtimeSinceStartup() + seconds;
        while (!done()) {
            ASSERT_LT(shell.app.time().realtimeSinceStartup(), end) << "timed out";
            shell.Step();
        }
    }

    // An object under the page controller by its path ("HomePanel/LevelButton"), or nullptr.
    static engine::GameObject* PageObject(std::string_view path) {
        HomePanel* home = UIController::GetPage<HomePanel>();
        engine::Transform* controller = home ? home->transform().parent() : nullptr;
        engine::Transform* found = controller ? controller->Find(path) : nullptr;
        return found ? &found->gameObject() : nullptr;
    }
    // A UI element's rectangle in screen pixels.
    struct ScreenRect {
        float left, bottom, right, top;
    };
    static ScreenRect ScreenRectOf(engine::GameObject& element) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&element.transform());
        engine::Canvas* canvas = element.GetComponentInParent<engine::Canvas>();
        if (!rect || !canvas) {
            ADD_FAILURE() << element.name() << " is not on a canvas";
            return {};
        }
        engine::Canvas::ForceUpdateCanvases();
        auto corners = rect->GetWorldCorners();
        engine::Vec2 low = canvas->rootCanvas().WorldToScreen(corners[0]);
        engine::Vec2 high = canvas->rootCanvas().WorldToScreen(corners[2]);
        return {std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x), std::max(low.y, high.y)};
    }
    // The screen point of the centre of a UI element, where the player would touch it.
    static engine::Vec2 ScreenCenter(engine::GameObject& element) {
        ScreenRect r = ScreenRectOf(element);
        return {(r.left + r.right) * 0.5f, (r.bottom + r.top) * 0.5f};
    }
    engine::Input& Input() { return engine::Input::For(shell.app); }

    // Home → level preview → play: the level screen with its board.
    void StartLevel() {
        HomePanel* home = UIController::GetPage<HomePanel>();
        ASSERT_NE(home, nullptr);
        home->LevelPlayButton->Press();
        Step(3);
        LevelPlayPopup* preview = UIController::GetPage<LevelPlayPopup>();
        ASSERT_TRUE(preview && preview->IsPageDisplayed());
        preview->playLevel->Press();
        StepUntil([] { return GameManager::GetGameMode() == GameMode::Playing; }, 5.0);
        StepSeconds(1.5);  // the board's entrance and its sound
    }
};

}  // namespace KelvadoPuzzle::testing
