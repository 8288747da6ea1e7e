#pragma once
// An App for the progression, motion and audio tests: in-memory preferences, the packaged
// resources of the source tree, a wall clock that only moves when told to, the silent audio
// backend, and the process-wide state of lives, coins, events and hooks reset around each test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/PlatformServices.h"
#include "engine/util/DateTime.h"
#include "src/progression/coins/BoosterReward.h"
#include "src/progression/coins/CoinManager.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/progression/save/EventManager.h"
#include "src/progression/save/SaveDefaults.h"
#include "src/shell/core/CoroutineRunner.h"
#include "tests/unit/progression/save/RecordingCloudSaveSink.h"

namespace KelvadoPuzzle::testing {

// 2024-03-30 12:00:00 UTC, the day before the European spring change.
inline constexpr std::int64_t kStartUnixSeconds = 1711800000;

struct ProgressionTestApp {
    static constexpr float Dt = 0.05f;

    std::string root;
    engine::App app;
    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>();
    std::shared_ptr<RecordingCloudSaveSink> cloudSave = std::make_shared<RecordingCloudSaveSink>();
    std::vector<std::string>& dirtyReasons = cloudSave->dirty;

    ProgressionTestApp() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/kelvado-progression-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        engine::Log::SetStderrEnabled(false);
        engine::PlatformSetup setup;
        setup.dataDir = root + "/data";
        setup.inMemoryPrefs = true;
        setup.resourcesRoot = std::string(KELVADO_SOURCE_DIR) + "/assets/Resources";
        setup.logToFile = false;
        setup.seed = 7;
        engine::InstallPlatformServices(app, setup);
        clock->SetUnixSeconds(kStartUnixSeconds);
        app.SetWallClock(clock);
        // Every clip by name, without the cost of synthesising them.
        for (const auto& recipe : engine::DefaultSoundRecipes()) {
            engine::AudioClip clip;
            clip.name = recipe.first;
            engine::AudioSystem::For(app).AddClip(clip);
        }
        ResetState();
        app.SetService<ICloudSaveSink>(cloudSave);
    }
    ~ProgressionTestApp() {
        app.Quit();
        app.Shutdown();
        ResetState();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static void ResetState() {
        LivesSystem::Reset();
        CoinManager::Reset();
        EventManager::ClearAll();
        CoroutineRunner::ResetForNewApp();
        SaveDefaults::Set({});
    }

    engine::DateTime Now() const { return engine::DateTime(clock->UtcNowTicks(), engine::DateTimeKind::Utc); }

    // Moves game time and the wall clock on together, frame by frame.
    void Advance(double seconds) {
        double left = seconds;
        while (left > 1e-9) {
            const double step = left < Dt ? left : Dt;
            clock->AdvanceSeconds(step);
            app.Step(static_cast<float>(step));
            left -= step;
        }
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(Dt);
    }

    engine::SilentAudioBackend& Audio() {
        return static_cast<engine::SilentAudioBackend&>(engine::AudioSystem::For(app).backend());
    }
};

}  // namespace KelvadoPuzzle::testing
