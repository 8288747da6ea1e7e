// The game manager's saved properties: what a fresh install reads and the effect of each write.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "src/progression/save/EventManager.h"
#include "src/progression/save/SaveDefaults.h"
#include "src/progression/save/SaveKeys.h"
#include "src/puzzle/board/GameManager.h"
#include "tests/unit/progression/save/RecordingCloudSaveSink.h"

namespace KelvadoPuzzle {
namespace {

// An App with an in-memory preference store, fresh events and a cloud-save sink that records
// its calls; no game manager exists, the properties are static.
class GameManagerPrefsTest : public ::testing::Test {
protected:
    // The properties are static and reach the store and the sink through the app's services, so
    // both must be set before a test touches GameManager. The events are static too, and clearing
    // them drops listeners left by earlier tests.
    GameManagerPrefsTest() {
        app.SetService(std::make_shared<engine::Prefs>(engine::Prefs::InMemory()));
        EventManager::ClearAll();
        app.SetService<ICloudSaveSink>(sink);
    }
    // Some listeners capture locals of a test by reference, so they must not outlive it.
    ~GameManagerPrefsTest() override { EventManager::ClearAll(); }

    engine::Prefs& prefs() { return *app.GetService<engine::Prefs>(); }

    engine::App app;
    std::shared_ptr<testing::RecordingCloudSaveSink> sink = std::make_shared<testing::RecordingCloudSaveSink>();
    // These two alias the sink's own lists and must stay declared after it, because members are
    // initialised in order of declaration.
    std::vector<std::string>& dirty = sink->dirty;
    std::vector<std::string>& savedNow = sink->savedNow;
};

TEST_F(GameManagerPrefsTest, AFreshInstallReadsTheDefaults) {
    SaveDefaults::Set({1, 0, true, true, true});
    EXPECT_EQ(GameManager::LevelIndex(), 1);
    EXPECT_TRUE(GameManager::IsSoundEnable());
    EXPECT_TRUE(GameManager::IsMusicEnable());
    EXPECT_TRUE(GameManager::IsVibrateEnable());
    EXPECT_FALSE(GameManager::IsLevelScreen());
    EXPECT_EQ(GameManager::MovesGoalScore(), 0);
    EXPECT_TRUE(prefs().Keys().empty()) << "reading writes nothing";

    // Nothing was stored by the reads above, so new defaults show at once: the first value is the
    // level index, the third the sound setting.
    SaveDefaults::Set({4, 0, false, true, false});
    EXPECT_EQ(GameManager::LevelIndex(), 4);
    EXPECT_FALSE(GameManager::IsSoundEnable());
}

TEST_F(GameManagerPrefsTest, AGoalWriteSetsItsScoreAndRaisesTheScoreEventOnce) {
    // One row for each goal: its setter, the getter of the matching score, both preference keys
    // and the event the setter must raise.
    struct Case {
        void (*setGoal)(int);
        int (*score)();
        std::string_view goalKey, scoreKey;
        engine::Event<>* event;
    };
    const std::vector<Case> cases = {
        {GameManager::SetBlockGoalScore, GameManager::BlockScore, SaveKeys::BlockGoalScore,
         SaveKeys::BlockScore, &EventManager::UpdateBlockScore},
        {GameManager::SetLockGoalScore, GameManager::LockScore, SaveKeys::LockGoalScore, SaveKeys::LockScore,
         &EventManager::UpdateLockScore},
        {GameManager::SetInvisibleGoalScore, GameManager::InvisibleScore, SaveKeys::InvisibleGoalScore,
         SaveKeys::InvisibleScore, &EventManager::UpdateInvisibleScore},
        {GameManager::SetMovesGoalScore, GameManager::MovesScore, SaveKeys::MovesGoalScore,
         SaveKeys::MovesScore, &EventManager::UpdateMovesScore},
    };
    for (const Case& c : cases) {
        int raised = 0;
        engine::Connection connection = c.event->Subscribe([&] { ++raised; });
        // Writing the goal also writes the score, which starts at the goal: 20 goes to both keys.
        c.setGoal(20);
        EXPECT_EQ(prefs().GetInt(c.goalKey), 20) << c.goalKey;
        EXPECT_EQ(prefs().GetInt(c.scoreKey), 20) << c.scoreKey;
        EXPECT_EQ(c.score(), 20);
        // Two values were stored, but listeners must hear of it once.
        EXPECT_EQ(raised, 1) << c.scoreKey;
        // The listener refers to this pass's counter, which is gone when the pass ends.
        connection.Disconnect();
    }
    int moves = 0;
    engine::Connection connection = EventManager::UpdateMovesScore.Subscribe([&] { ++moves; });
    // The score setter does not clamp: -3 is stored and read back as it is, and the event is still
    // raised.
    GameManager::SetMovesScore(-3);
    EXPECT_EQ(GameManager::MovesScore(), -3);
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(dirty.empty() && savedNow.empty()) << "scores are not synchronised progress";
}

TEST_F(GameManagerPrefsTest, ProgressAndSettingsWritesTellTheCloudSave) {
    GameManager::SetLevelIndex(6);
    EXPECT_EQ(GameManager::LevelIndex(), 6);
    // Level progress goes to the sink's save-now list, while the settings below are only marked
    // dirty, in the order they were written.
    EXPECT_EQ(savedNow, (std::vector<std::string>{"level_progress"}));

    GameManager::SetIsSoundEnable(false);
    GameManager::SetIsMusicEnable(false);
    GameManager::SetIsVibrateEnable(true);
    EXPECT_EQ(dirty, (std::vector<std::string>{"sound_setting_changed", "music_setting_changed",
                                               "vibration_setting_changed"}));
    EXPECT_FALSE(GameManager::IsSoundEnable());
    // The flag is stored as an integer, 1 for true.
    EXPECT_EQ(prefs().GetInt(SaveKeys::IsVibrateEnable), 1);

    app.RemoveService<ICloudSaveSink>();
    // Starts after the sink is removed, so a single line logged by the two writes below would fail
    // the test.
    engine::LogCapture log;
    GameManager::SetLevelIndex(7);  // no sink (the normal state until there is a cloud save): nothing to tell
    GameManager::SetIsSoundEnable(true);
    EXPECT_EQ(GameManager::LevelIndex(), 7);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameManagerPrefsTest, TheScreenFlagRaisesChangeScreenOnEveryWrite) {
    int raised = 0;
    bool seenAtRaise = false;
    // The returned connection is dropped, yet the listener stays subscribed until the fixture
    // clears the events.
    EventManager::ChangeScreen.Subscribe([&] {
        ++raised;
        seenAtRaise = GameManager::IsLevelScreen();
    });
    GameManager::SetIsLevelScreen(true);
    EXPECT_TRUE(seenAtRaise) << "the flag is stored before listeners run";
    // The value is the same as before, but the event is raised again: the setter does not compare
    // old and new.
    GameManager::SetIsLevelScreen(true);
    EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace KelvadoPuzzle
