/*
 * Drives the process-wide lives state through play, closing and reopening, and checks the count,
 * the countdown, infinite mode and the stored record. To imitate an earlier session, a test writes
 * a record to the preferences before LivesSystem::Init, which reads it. Advance moves the wall
 * clock and the frames together, as in a running game, while moving the clock alone stands for
 * time spent closed. Results are read from the live status, the stored JSON and the reasons sent
 * to the cloud save sink.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/util/TimeZone.h"
#include "engine/util/WallClockTimeZone.h"
#include "src/progression/lives/LivesSystem.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "tests/unit/progression/lives/ProgressionTestApp.h"

namespace KelvadoPuzzle {
namespace {

using engine::TimeSpan;
using testing::ProgressionTestApp;

constexpr double Minute = 60;

// The app member is built before the test body and resets the static lives state, so a test starts
// uninitialised and can prepare a record or settings before calling Init.
class LivesSystemTest : public ::testing::Test {
protected:
    ProgressionTestApp t;

    void InitDefault() { LivesSystem::Init(LivesData{}); }

    // Time until the next life, in whole seconds (rounded).
    double NextLifeInSeconds() const { return (LivesSystem::Status().NewLifeDate - t.Now()).TotalSeconds(); }

    // Saves a record as the game would have left it: `lives` lives, next life due in `dueIn`.
    void SaveRecord(int lives, double dueInSeconds) {
        // Uses the test clock's offset, so a daylight saving rule set on the clock also shapes the
        // saved date.
        engine::WallClockTimeZone zone(*t.clock);
        LivesSave save;
        save.LivesCount = lives;
        save.NewLifeDateBinary = ToLocalBinary(t.Now() + TimeSpan::FromSeconds(dueInSeconds), zone);
        PrefManager::SetString(SaveKeys::LivesData, save.ToJson());
    }

    LivesSave StoredRecord() const {
        auto record = LivesSave::FromJson(PrefManager::GetString(SaveKeys::LivesData));
        // ASSERT_TRUE would not compile in a function that returns a value, so a bad record fails
        // here and a default one is returned to let the test go on.
        EXPECT_TRUE(record) << record.error();
        return record ? *record : LivesSave{};
    }
};

TEST_F(LivesSystemTest, FirstRunStartsFullWithoutCountdownAndSavesTheRecord) {
    InitDefault();
    EXPECT_EQ(LivesSystem::Lives(), 5);
    EXPECT_TRUE(LivesSystem::IsFull());
    EXPECT_FALSE(LivesSystem::Status().NewLifeTimerEnabled);
    EXPECT_FALSE(LivesSystem::IsNewLifeRoutineRunning());
    ASSERT_TRUE(PrefManager::HasKey(SaveKeys::LivesData));
    EXPECT_EQ(StoredRecord().LivesCount, 5);
    EXPECT_FALSE(StoredRecord().InfiniteLives);
    EXPECT_EQ(StoredRecord().InfiniteLivesDateBinary, 0);
}

TEST_F(LivesSystemTest, StartingALevelCountsDownAndAWinStopsTheCountdown) {
    InitDefault();
    LivesSystem::TakeLife(1);
    EXPECT_EQ(LivesSystem::Lives(), 4);
    EXPECT_TRUE(LivesSystem::Status().NewLifeTimerEnabled);
    EXPECT_EQ(LivesSystem::GetFormatedTime(LivesSystem::Status().NewLifeTime), "20:00");
    t.Advance(1.0);
    EXPECT_EQ(LivesSystem::GetFormatedTime(LivesSystem::Status().NewLifeTime), "19:59");
    // The whole list is compared: TakeLife reported once, and neither Init nor the second of
    // countdown frames added a reason.
    EXPECT_EQ(t.dirtyReasons, std::vector<std::string>{"lives_changed"});

    LivesSystem::AddLife(1);
    EXPECT_EQ(LivesSystem::Lives(), 5);
    EXPECT_FALSE(LivesSystem::Status().NewLifeTimerEnabled);
    EXPECT_FALSE(LivesSystem::IsNewLifeRoutineRunning());
    EXPECT_EQ(StoredRecord().LivesCount, 5);
}

TEST_F(LivesSystemTest, ARunningCountdownKeepsItsDateWhenAnotherLifeIsTaken) {
    InitDefault();
    LivesSystem::TakeLife(1);
    t.Advance(5 * Minute);
    LivesSystem::TakeLife(1);
    EXPECT_EQ(LivesSystem::Lives(), 3);
    // 20 minutes less the 5 already run; a restarted countdown would give 20.
    EXPECT_NEAR(NextLifeInSeconds(), 15 * Minute, 0.5);
}

TEST_F(LivesSystemTest, ALifeArrivesEverySpanUntilFull) {
    InitDefault();
    LivesSystem::TakeLife(2);
    // The extra half second carries the sum of 0.05 s frames clearly past the due time.
    t.Advance(20 * Minute + 0.5);
    EXPECT_EQ(LivesSystem::Lives(), 4);
    EXPECT_TRUE(LivesSystem::Status().NewLifeTimerEnabled);
    EXPECT_EQ(StoredRecord().LivesCount, 4);  // saved in the frame it arrived
    t.Advance(20 * Minute + 0.5);
    EXPECT_EQ(LivesSystem::Lives(), 5);
    EXPECT_FALSE(LivesSystem::Status().NewLifeTimerEnabled);
    EXPECT_FALSE(LivesSystem::IsNewLifeRoutineRunning());
}

TEST_F(LivesSystemTest, TakingMoreLivesThanLeftStopsAtZero) {
    InitDefault();
    LivesSystem::TakeLife(7);
    EXPECT_EQ(LivesSystem::Lives(), 0);
}

struct OfflineCase {
    double reopenAfterMinutes;
    int lives;
    bool countdown;
    double nextLifeInMinutes;
};
// GoogleTest finds this by argument type and prints it for a failing case in place of raw bytes.
void PrintTo(const OfflineCase& c, std::ostream* os) { *os << "reopened after " << c.reopenAfterMinutes << " min"; }

// Closed with 1 life, the next due in 5 minutes, a 20-minute span.
class OfflineRegeneration : public LivesSystemTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineRegeneration, CreditsOneLifeAtTheDueTimeAndOneMorePerWholeSpanKeepingThePhase) {
    const OfflineCase c = GetParam();
    SaveRecord(1, 5 * Minute);
    // Only the clock moves and no frame runs, so any credit must come from Init comparing dates.
    t.clock->AdvanceSeconds(c.reopenAfterMinutes * Minute);
    InitDefault();
    EXPECT_EQ(LivesSystem::Lives(), c.lives);
    EXPECT_EQ(LivesSystem::Status().NewLifeTimerEnabled, c.countdown);
    EXPECT_EQ(LivesSystem::IsNewLifeRoutineRunning(), c.countdown);
    if (c.countdown) {
        EXPECT_NEAR(NextLifeInSeconds(), c.nextLifeInMinutes * Minute, 1e-3);
    }
    EXPECT_EQ(StoredRecord().LivesCount, c.lives);  // the regenerated state is saved at once
}

// Lives fall due 5, 25, 45 and 65 minutes after closing. Reopened at 2, none has come and 3
// minutes remain; at 10, one has come and 25 - 10 leaves 15; at 30, two have come and 45 - 30
// leaves 15; at 120, all four have come, which makes 5, so the countdown is off.
INSTANTIATE_TEST_SUITE_P(LivesSystemTest, OfflineRegeneration,
                         ::testing::Values(OfflineCase{2, 1, true, 3}, OfflineCase{10, 2, true, 15},
                                           OfflineCase{30, 3, true, 15}, OfflineCase{120, 5, false, 0}),
                         [](const auto& info) {
                             // Test names may not hold a decimal point, which to_string would
                             // write for the double itself, so it is cast first.
                             return "ReopenedAfter" + std::to_string(static_cast<int>(info.param.reopenAfterMinutes)) + "Minutes";
                         });

TEST_F(LivesSystemTest, OfflineRegenerationAcrossADaylightSavingChangeCountsRealTime) {
    // Local time jumps from UTC+1 to UTC+2 at 2024-03-31 01:00 UTC.
    const std::int64_t change = engine::DateTime::FromParts(2024, 3, 31, 1, 0, 0).Ticks();
    t.clock->SetOffsetRule([change](std::int64_t utc) { return (utc < change ? 1 : 2) * TimeSpan::TicksPerHour; });
    t.clock->SetUtcNowTicks(change - 10 * TimeSpan::TicksPerMinute);
    SaveRecord(1, 5 * Minute);  // due 5 minutes before the change
    t.clock->AdvanceSeconds(30 * Minute);  // reopen 20 minutes after it
    InitDefault();
    // Saved at 00:50 and reopened at 01:20 UTC: lives came at 00:55 and 01:15, and the next is due
    // at 01:35. The local clock went from 01:50 to 03:20, so counting local time would see 90
    // minutes and fill all five.
    EXPECT_EQ(LivesSystem::Lives(), 3);
    EXPECT_NEAR(NextLifeInSeconds(), 15 * Minute, 1e-3);
}

TEST_F(LivesSystemTest, AnUnreadableRecordStartsFullWithAWarning) {
    engine::LogCapture log;
    PrefManager::SetString(SaveKeys::LivesData, "{\"LivesCount\": \"three\"");
    InitDefault();
    EXPECT_EQ(LivesSystem::Lives(), 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[LivesSystem]: the saved lives record is unreadable"));
    EXPECT_EQ(StoredRecord().LivesCount, 5);
}

TEST_F(LivesSystemTest, ANegativeSavedCountReadsAsZero) {
    // The next life is still 5 minutes off, so no credit can hide how -3 is read.
    SaveRecord(-3, 5 * Minute);
    InitDefault();
    EXPECT_EQ(LivesSystem::Lives(), 0);
}

TEST_F(LivesSystemTest, AZeroSpanFillsLivesAtOnceWithAWarning) {
    engine::LogCapture log;
    // The two values are the maximum and the restoration span. Taking 3 leaves 2, and with no wait
    // per life the count is back at 5 before a frame runs.
    LivesSystem::Init(LivesData{5, 0});
    LivesSystem::TakeLife(3);
    EXPECT_EQ(LivesSystem::Lives(), 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "oneLifeRestorationDuration is 0"));
}

TEST_F(LivesSystemTest, RefillAtMaxChangesNothingAndBelowMaxStopsTheCountdown) {
    InitDefault();
    LivesSystem::RefillLives();
    EXPECT_EQ(LivesSystem::Lives(), 5);
    EXPECT_FALSE(LivesSystem::Status().NewLifeTimerEnabled);
    LivesSystem::TakeLife(3);
    // Drops the reason from TakeLife, so the empty check below is about the refill alone: it saves
    // the record but reports no reason to the sink.
    t.dirtyReasons.clear();
    LivesSystem::RefillLives();
    EXPECT_EQ(LivesSystem::Lives(), 5);
    EXPECT_FALSE(LivesSystem::IsNewLifeRoutineRunning());
    EXPECT_TRUE(t.dirtyReasons.empty());
    EXPECT_EQ(StoredRecord().LivesCount, 5);
}

TEST_F(LivesSystemTest, InfiniteRewardsStackOntoTheTimeLeft) {
    InitDefault();
    LivesSystem::RewardInfiniteMode(60 * Minute);
    t.Advance(30 * Minute);
    LivesSystem::RewardInfiniteMode(60 * Minute);
    // 60 - 30 + 60 leaves 90; replacing the old end date would leave 60.
    EXPECT_NEAR(LivesSystem::GetUnlimitedLivesRemainingTime().TotalSeconds(), 90 * Minute, 1e-3);
    EXPECT_EQ(LivesSystem::GetFormatedTime(LivesSystem::Status().InfiniteModeTime), "01:30:00");
    EXPECT_EQ(std::count(t.dirtyReasons.begin(), t.dirtyReasons.end(), "infinite_lives_changed"), 2);
    t.Advance(31 * Minute);
    EXPECT_EQ(LivesSystem::GetFormatedTime(LivesSystem::Status().InfiniteModeTime), "59:00");
}

TEST_F(LivesSystemTest, InfiniteModeCostsNothingKeepsExtraLivesAndTopsUpAtItsEnd) {
    InitDefault();
    LivesSystem::TakeLife(4);
    LivesSystem::RewardInfiniteMode(10 * Minute);
    // The reward lifts the 1 life left to the maximum at once.
    EXPECT_EQ(LivesSystem::Lives(), 5);
    LivesSystem::TakeLife(1);
    EXPECT_EQ(LivesSystem::Lives(), 5);
    LivesSystem::AddLife(1);
    EXPECT_EQ(LivesSystem::Lives(), 6);
    EXPECT_FALSE(LivesSystem::Status().NewLifeTimerEnabled);
    t.Advance(10 * Minute + 0.5);
    EXPECT_FALSE(LivesSystem::InfiniteMode());
    // A count above the maximum outlives the mode: 6 is not cut back to 5.
    EXPECT_EQ(LivesSystem::Lives(), 6);
    EXPECT_FALSE(StoredRecord().InfiniteLives);
}

TEST_F(LivesSystemTest, InfiniteModeResumesAfterARestartAndEndsWhileClosed) {
    InitDefault();
    LivesSystem::RewardInfiniteMode(10 * Minute);
    EXPECT_TRUE(StoredRecord().InfiniteLives);
    t.clock->AdvanceSeconds(4 * Minute);
    // A second Init stands for a restart: it reads the record again, and 10 - 4 leaves 6 minutes.
    LivesSystem::Init(LivesData{});
    EXPECT_TRUE(LivesSystem::InfiniteMode());
    EXPECT_NEAR(LivesSystem::GetUnlimitedLivesRemainingTime().TotalSeconds(), 6 * Minute, 1e-3);

    t.clock->AdvanceSeconds(7 * Minute);
    LivesSystem::Init(LivesData{});
    EXPECT_FALSE(LivesSystem::InfiniteMode());
}

TEST_F(LivesSystemTest, StoppedTimersResumeWithTheirDates) {
    InitDefault();
    LivesSystem::TakeLife(2);
    t.Advance(5 * Minute);
    LivesSystem::StopAllAnimation();
    EXPECT_FALSE(LivesSystem::IsNewLifeRoutineRunning());
    t.Advance(10 * Minute);
    // TakeLife starts the stopped routine again but keeps the old date: 15 of the 20 minutes have
    // passed, so 5 are left.
    LivesSystem::TakeLife(1);
    EXPECT_TRUE(LivesSystem::IsNewLifeRoutineRunning());
    EXPECT_NEAR(NextLifeInSeconds(), 5 * Minute, 0.5);

    LivesSystem::RewardInfiniteMode(1 * Minute);
    LivesSystem::StopAllAnimation();
    t.Advance(2 * Minute);
    // The one-minute mode ran out while its timer was stopped. TakeLife has to notice this before
    // charging, so the life is paid for: the reward's 5 less 1 is 4.
    LivesSystem::TakeLife(1);
    EXPECT_FALSE(LivesSystem::InfiniteMode());
    EXPECT_EQ(LivesSystem::Lives(), 4);
}

TEST_F(LivesSystemTest, RunningTimersWriteTheRecordOnlyWhenItChanges) {
    InitDefault();
    LivesSystem::TakeLife(1);
    // The counts are compared across about 1200 frames, so a write per frame would show at once.
    const int afterTake = LivesSystem::SaveCount();
    t.Advance(60);
    EXPECT_EQ(LivesSystem::SaveCount(), afterTake);

    LivesSystem::RewardInfiniteMode(10 * Minute);
    const int afterReward = LivesSystem::SaveCount();
    EXPECT_GT(afterReward, afterTake);
    t.Advance(60);
    EXPECT_EQ(LivesSystem::SaveCount(), afterReward);
    EXPECT_TRUE(StoredRecord().InfiniteLives);
}

TEST_F(LivesSystemTest, StatusChangedIsRaisedOncePerUpdateWithTheCurrentStatus) {
    InitDefault();
    std::vector<int> seen;
    LivesSystem::StatusChanged.Subscribe([&](const LivesStatus& s) { seen.push_back(s.LivesCount); });
    LivesSystem::TakeLife(1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 4);
    seen.clear();
    // Nothing has changed and no time has passed since TakeLife, so this update raises no event.
    LivesSystem::UpdateStatus();
    EXPECT_TRUE(seen.empty());
}

struct FormatCase {
    std::int64_t ticks;
    const char* text;
};

TEST(LivesSystemFormat, FormatsMinutesAndSecondsOrWholeHours) {
    // Fractions of a second are cut, not rounded, so 19 min 59.5 s reads 19:59. The sign is
    // dropped too. Hours appear only for positive spans of an hour or more and do not roll over
    // into days, as 25 hours shows.
    const FormatCase cases[] = {
        {TimeSpan(0, 0, 0).Ticks(), "00:00"},
        {-TimeSpan(0, 20, 0).Ticks(), "20:00"},
        {-TimeSpan(0, 19, 59).Ticks() - TimeSpan::TicksPerSecond / 2, "19:59"},
        {TimeSpan(0, 59, 59).Ticks(), "59:59"},
        {TimeSpan(1, 30, 0).Ticks(), "01:30:00"},
        {TimeSpan(25, 4, 5).Ticks(), "25:04:05"},
        {-TimeSpan(1, 5, 7).Ticks(), "05:07"},  // negative spans never show hours
    };
    for (const auto& c : cases) EXPECT_EQ(LivesSystem::GetFormatedTime(TimeSpan(c.ticks)), c.text) << c.ticks;
}

}  // namespace
}  // namespace KelvadoPuzzle
