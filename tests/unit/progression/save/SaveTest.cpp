#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "src/progression/save/EventManager.h"
#include "src/progression/save/GamePrefs.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/PrefsJsonStore.h"
#include "src/progression/save/SaveKeys.h"
#include "tests/unit/progression/save/RecordingCloudSaveSink.h"

namespace KelvadoPuzzle {
namespace {

// An App with an in-memory preference store, fresh events and hooks that record their calls.
class SaveTest : public ::testing::Test {
protected:
    SaveTest() {
        app.SetService(std::make_shared<engine::Prefs>(engine::Prefs::InMemory()));
        EventManager::ClearAll();
        GamePrefs::SetDefaults({});
        app.SetService<ICloudSaveSink>(sink);
    }
    ~SaveTest() override { EventManager::ClearAll(); }

    engine::Prefs& prefs() { return *app.GetService<engine::Prefs>(); }

    engine::App app;
    std::shared_ptr<testing::RecordingCloudSaveSink> sink = std::make_shared<testing::RecordingCloudSaveSink>();
    std::vector<std::string>& dirty = sink->dirty;
    std::vector<std::string>& savedNow = sink->savedNow;
};

TEST_F(SaveTest, BooleansAreStoredAsOneOrZeroAndReadTrueOnlyForOne) {
    PrefManager::SetBool("Flag", true);
    EXPECT_EQ(prefs().GetInt("Flag", -1), 1);
    PrefManager::SetBool("Flag", false);
    EXPECT_EQ(prefs().GetInt("Flag", -1), 0);
    prefs().SetInt("Flag", 2);
    EXPECT_FALSE(PrefManager::GetBool("Flag", true));
    EXPECT_TRUE(PrefManager::GetBool("Missing", true));
    EXPECT_FALSE(PrefManager::HasKey("Missing"));
}

TEST_F(SaveTest, WritesReachTheStoreAtOnceAndClearDeletesEveryKey) {
    PrefManager::SetInt("GoldCoin", 40);
    PrefManager::SetString("SkinBackgroundId", "forest");
    EXPECT_EQ(prefs().GetInt("GoldCoin"), 40);
    EXPECT_EQ(PrefManager::GetString("SkinBackgroundId"), "forest");
    EXPECT_TRUE(PrefManager::Flush());
    PrefManager::Clear();
    EXPECT_TRUE(prefs().Keys().empty());
}

TEST(SaveWithoutStoreTest, ReadsGiveDefaultsAndWritesAreDroppedWithAnError) {
    engine::App app;
    engine::LogCapture log;
    PrefManager::SetInt("LevelIndex", 3);
    EXPECT_EQ(PrefManager::GetInt("LevelIndex", 7), 7);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no preference store"));
}

TEST_F(SaveTest, KeysNameEnumeratorsByTheirNames) {
    std::vector<std::string> boosters, unlocked, tutorials;
    for (BoosterType type : kAllBoosterTypes) {
        boosters.push_back(SaveKeys::Booster(type));
        unlocked.push_back(SaveKeys::Unlocked(type));
    }
    for (TutorialID id : kAllTutorialIDs) tutorials.push_back(SaveKeys::Tutorial(id));
    EXPECT_EQ(boosters, (std::vector<std::string>{"Booster_Shuffle", "Booster_Recolor", "Booster_Undo", "Booster_AddBox"}));
    EXPECT_EQ(unlocked,
              (std::vector<std::string>{"Unlocked_Shuffle", "Unlocked_Recolor", "Unlocked_Undo", "Unlocked_AddBox"}));
    EXPECT_EQ(tutorials, (std::vector<std::string>{"TUTORIAL_None", "TUTORIAL_FirstLevel", "TUTORIAL_SecondLevel",
                                                   "TUTORIAL_Shuffle", "TUTORIAL_Recolor", "TUTORIAL_Undo",
                                                   "TUTORIAL_AddBox", "TUTORIAL_InvisibleBlock",
                                                   "TUTORIAL_LockBlock"}));
    EXPECT_EQ(static_cast<int>(BoosterType::AddBox), 3);
    EXPECT_EQ(static_cast<int>(TutorialID::LockBlock), 8);
}

TEST_F(SaveTest, AFreshInstallReadsTheDefaults) {
    GamePrefs::SetDefaults({1, 0, true, true, true});
    EXPECT_EQ(GamePrefs::LevelIndex(), 1);
    EXPECT_TRUE(GamePrefs::IsSoundEnable() && GamePrefs::IsMusicEnable() && GamePrefs::IsVibrateEnable());
    EXPECT_FALSE(GamePrefs::IsLevelScreen());
    EXPECT_EQ(GamePrefs::MovesGoalScore(), 0);
    for (BoosterType type : kAllBoosterTypes) {
        EXPECT_EQ(PrefManager::GetInt(SaveKeys::Booster(type), 0), 0);
        EXPECT_FALSE(PrefManager::GetBool(SaveKeys::Unlocked(type), false));
    }
    for (TutorialID id : kAllTutorialIDs) EXPECT_EQ(PrefManager::GetInt(SaveKeys::Tutorial(id), 0), 0);
    EXPECT_FALSE(PrefManager::HasKey(SaveKeys::FirstTime));
    EXPECT_TRUE(prefs().Keys().empty()) << "reading writes nothing";

    GamePrefs::SetDefaults({4, 0, false, true, false});
    EXPECT_EQ(GamePrefs::LevelIndex(), 4);
    EXPECT_FALSE(GamePrefs::IsSoundEnable());
}

TEST_F(SaveTest, AGoalWriteSetsItsScoreAndRaisesTheScoreEventOnce) {
    struct Case {
        void (*setGoal)(int);
        int (*score)();
        std::string_view goalKey, scoreKey;
        engine::Event<>* event;
    };
    const std::vector<Case> cases = {
        {GamePrefs::SetBlockGoalScore, GamePrefs::BlockScore, SaveKeys::BlockGoalScore, SaveKeys::BlockScore,
         &EventManager::UpdateBlockScore},
        {GamePrefs::SetLockGoalScore, GamePrefs::LockScore, SaveKeys::LockGoalScore, SaveKeys::LockScore,
         &EventManager::UpdateLockScore},
        {GamePrefs::SetInvisibleGoalScore, GamePrefs::InvisibleScore, SaveKeys::InvisibleGoalScore,
         SaveKeys::InvisibleScore, &EventManager::UpdateInvisibleScore},
        {GamePrefs::SetMovesGoalScore, GamePrefs::MovesScore, SaveKeys::MovesGoalScore, SaveKeys::MovesScore,
         &EventManager::UpdateMovesScore},
    };
    for (const Case& c : cases) {
        int raised = 0;
        engine::Connection connection = c.event->Subscribe([&] { ++raised; });
        c.setGoal(20);
        EXPECT_EQ(prefs().GetInt(c.goalKey), 20) << c.goalKey;
        EXPECT_EQ(prefs().GetInt(c.scoreKey), 20) << c.scoreKey;
        EXPECT_EQ(c.score(), 20);
        EXPECT_EQ(raised, 1) << c.scoreKey;
        connection.Disconnect();
    }
    int moves = 0;
    engine::Connection connection = EventManager::UpdateMovesScore.Subscribe([&] { ++moves; });
    GamePrefs::SetMovesScore(-3);
    EXPECT_EQ(GamePrefs::MovesScore(), -3);
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(dirty.empty() && savedNow.empty()) << "scores are not synchronised progress";
}

TEST_F(SaveTest, ProgressAndSettingsWritesTellTheCloudSave) {
    GamePrefs::SetLevelIndex(6);
    EXPECT_EQ(GamePrefs::LevelIndex(), 6);
    EXPECT_EQ(savedNow, (std::vector<std::string>{"level_progress"}));

    GamePrefs::SetIsSoundEnable(false);
    GamePrefs::SetIsMusicEnable(false);
    GamePrefs::SetIsVibrateEnable(true);
    EXPECT_EQ(dirty, (std::vector<std::string>{"sound_setting_changed", "music_setting_changed",
                                               "vibration_setting_changed"}));
    EXPECT_FALSE(GamePrefs::IsSoundEnable());
    EXPECT_EQ(prefs().GetInt(SaveKeys::IsVibrateEnable), 1);

    app.RemoveService<ICloudSaveSink>();
    engine::LogCapture log;
    GamePrefs::SetLevelIndex(7);  // no sink (the normal state until there is a cloud save): nothing to tell
    GamePrefs::SetIsSoundEnable(true);
    EXPECT_EQ(GamePrefs::LevelIndex(), 7);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveTest, TheScreenFlagRaisesChangeScreenOnEveryWrite) {
    int raised = 0;
    bool seenAtRaise = false;
    EventManager::ChangeScreen.Subscribe([&] {
        ++raised;
        seenAtRaise = GamePrefs::IsLevelScreen();
    });
    GamePrefs::SetIsLevelScreen(true);
    EXPECT_TRUE(seenAtRaise) << "the flag is stored before listeners run";
    GamePrefs::SetIsLevelScreen(true);
    EXPECT_EQ(raised, 2);
}

struct CachedOrder {
    std::string orderNo;
    int attempts = 0;
    KELVADO_JSON_MEMBERS(CachedOrder, JSON_FIELD(orderNo), JSON_FIELD(attempts));
};

struct LivesRecord {
    int LivesCount = 5;
    std::int64_t NewLifeDateBinary = 0;
    KELVADO_JSON_MEMBERS(LivesRecord, JSON_FIELD(LivesCount), JSON_FIELD(NewLifeDateBinary));
};

TEST_F(SaveTest, StoredRecordsRoundTripAndTheGeneralProfileIgnoresCase) {
    using Kelvado::OnlineSdk::PrefsJsonStore;
    PrefsJsonStore::Save("order", CachedOrder{"A-17", 2});
    EXPECT_EQ(PrefManager::GetString("order"), R"({"orderNo":"A-17","attempts":2})");
    EXPECT_EQ(PrefsJsonStore::Load<CachedOrder>("order").attempts, 2);

    PrefManager::SetString("order", R"({"ORDERNO":"B-1","Attempts":4})");
    CachedOrder loose = PrefsJsonStore::Load<CachedOrder>("order");
    EXPECT_EQ(loose.orderNo, "B-1");
    EXPECT_EQ(loose.attempts, 4);
    EXPECT_EQ(PrefsJsonStore::Load<CachedOrder>("order", engine::json::Profile::Plain).orderNo, "")
        << "the plain profile matches exact names only";

    LivesRecord lives{3, -8585000000000000000};
    PrefsJsonStore::Save(SaveKeys::LivesData, lives);
    auto read = PrefsJsonStore::Read<LivesRecord>(SaveKeys::LivesData, engine::json::Profile::Plain);
    EXPECT_EQ(read.state, Kelvado::OnlineSdk::StoredRecordState::Loaded);
    EXPECT_EQ(read.value.NewLifeDateBinary, lives.NewLifeDateBinary);
}

TEST_F(SaveTest, UnreadableOrEmptyStoredRecordsGiveANewRecord) {
    using Kelvado::OnlineSdk::PrefsJsonStore;
    using Kelvado::OnlineSdk::StoredRecordState;
    struct Case {
        std::string text;
        StoredRecordState state;
    };
    const std::vector<Case> cases = {
        {"", StoredRecordState::Empty},
        {"null", StoredRecordState::Empty},
        {R"({"LivesCount":)", StoredRecordState::Unreadable},
        {R"({"LivesCount":"three"})", StoredRecordState::Unreadable},
        {R"([1,2])", StoredRecordState::Unreadable},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        PrefManager::SetString(SaveKeys::LivesData, c.text);
        auto read = PrefsJsonStore::Read<LivesRecord>(SaveKeys::LivesData, engine::json::Profile::Plain);
        EXPECT_EQ(read.state, c.state) << c.text;
        EXPECT_EQ(read.value.LivesCount, 5) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.state == StoredRecordState::Unreadable ? 1 : 0) << c.text;
        EXPECT_NO_THROW(PrefsJsonStore::Load<LivesRecord>(SaveKeys::LivesData));
    }
    EXPECT_EQ(PrefsJsonStore::Load<LivesRecord>("never written").LivesCount, 5);
}

}  // namespace
}  // namespace KelvadoPuzzle
