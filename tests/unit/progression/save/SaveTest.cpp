/*
 * Checks storing and loading of preferences, from plain values up to JSON records. PrefManager
 * works on the Prefs service of the App, and PrefsJsonStore keeps records on top of it as text;
 * several tests write through one layer and read through another to see what is really stored.
 * Without that service, reads fall back to the caller's default and writes are dropped. Bad stored
 * text yields a default record, not an exception.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/PrefsJsonStore.h"
#include "src/progression/save/SaveKeys.h"
#include "tests/unit/progression/save/RecordingCloudSaveSink.h"

namespace KelvadoPuzzle {
namespace {

// An App with an in-memory preference store.
class SaveTest : public ::testing::Test {
protected:
    // The app member already exists when this body runs; the store has to be in place before a
    // test uses PrefManager.
    SaveTest() { app.SetService(std::make_shared<engine::Prefs>(engine::Prefs::InMemory())); }

    engine::Prefs& prefs() { return *app.GetService<engine::Prefs>(); }

    engine::App app;
};

TEST_F(SaveTest, BooleansAreStoredAsOneOrZeroAndReadTrueOnlyForOne) {
    PrefManager::SetBool("Flag", true);
    // A default of -1 can be mistaken for neither stored value, so a missing key would fail here.
    EXPECT_EQ(prefs().GetInt("Flag", -1), 1);
    PrefManager::SetBool("Flag", false);
    EXPECT_EQ(prefs().GetInt("Flag", -1), 0);
    prefs().SetInt("Flag", 2);
    // The stored 2 counts as false; the default of true applies only to a missing key.
    EXPECT_FALSE(PrefManager::GetBool("Flag", true));
    EXPECT_TRUE(PrefManager::GetBool("Missing", true));
    EXPECT_FALSE(PrefManager::HasKey("Missing"));
}

TEST_F(SaveTest, WritesReachTheStoreAtOnceAndClearDeletesEveryKey) {
    PrefManager::SetInt("GoldCoin", 40);
    PrefManager::SetString("SkinBackgroundId", "forest");
    // Read before Flush, so the value must already be in the store.
    EXPECT_EQ(prefs().GetInt("GoldCoin"), 40);
    EXPECT_EQ(PrefManager::GetString("SkinBackgroundId"), "forest");
    EXPECT_TRUE(PrefManager::Flush());
    PrefManager::Clear();
    EXPECT_TRUE(prefs().Keys().empty());
}

TEST(SaveWithoutStoreTest, ReadsGiveDefaultsAndWritesAreDroppedWithAnError) {
    // A plain App without a Prefs service. The 7 below is the caller's default; a 3 would mean the
    // write had been kept.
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
    // Saved data is found by these exact strings, so a renamed enumerator or a changed prefix
    // would cut the link to existing saves.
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
    for (BoosterType type : kAllBoosterTypes) {
        EXPECT_EQ(PrefManager::GetInt(SaveKeys::Booster(type), 0), 0);
        EXPECT_FALSE(PrefManager::GetBool(SaveKeys::Unlocked(type), false));
    }
    for (TutorialID id : kAllTutorialIDs) EXPECT_EQ(PrefManager::GetInt(SaveKeys::Tutorial(id), 0), 0);
    EXPECT_FALSE(PrefManager::HasKey(SaveKeys::FirstTime));
    EXPECT_TRUE(prefs().Keys().empty()) << "reading writes nothing";
}

// The macro's list gives the JSON names and their order in the text.
struct CachedOrder {
    std::string orderNo;
    int attempts = 0;
    KELVADO_JSON_MEMBERS(CachedOrder, JSON_FIELD(orderNo), JSON_FIELD(attempts));
};

// The default of 5 is what gives away a fresh record in the tests below.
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

    // Neither name has the case of its member, yet the default profile fills both.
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
    // Empty and unreadable text both yield a new record; they differ in the state and in the
    // warning.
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
        // Made anew for each case, so the count below covers one read only.
        engine::LogCapture log;
        PrefManager::SetString(SaveKeys::LivesData, c.text);
        auto read = PrefsJsonStore::Read<LivesRecord>(SaveKeys::LivesData, engine::json::Profile::Plain);
        EXPECT_EQ(read.state, c.state) << c.text;
        EXPECT_EQ(read.value.LivesCount, 5) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.state == StoredRecordState::Unreadable ? 1 : 0) << c.text;
        // Comes after the warning count, so a warning logged by this load cannot upset it.
        EXPECT_NO_THROW(PrefsJsonStore::Load<LivesRecord>(SaveKeys::LivesData));
    }
    EXPECT_EQ(PrefsJsonStore::Load<LivesRecord>("never written").LivesCount, 5);
}

}  // namespace
}  // namespace KelvadoPuzzle
