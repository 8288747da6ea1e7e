#pragma once
// Lives: starting a level costs one, they come back one at a time on a wall-clock timer up to
// the maximum (also while the game is closed), and an infinite mode granted by rewards
// suspends the cost for a while. All times come from the app's wall clock; the two timers are
// routines on the persistent CoroutineRunner. The state is saved under "LivesData".

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/util/DateTime.h"
#include "engine/util/TimeSpan.h"
#include "src/progression/lives/LivesData.h"
#include "src/progression/lives/LivesSave.h"
#include "src/progression/lives/LivesStatus.h"

namespace KelvadoPuzzle {

class LivesSystem {
public:
    static constexpr const char* TEXT_FULL = "Full!";
    // How often a running timer updates its status.
    static constexpr double TimerStepSeconds = 0.25;

    static inline engine::Event<const LivesStatus&> StatusChanged;

    static void Init(const LivesData& livesData);
    static bool IsInitialized() { return _initialized; }

    static int Lives() { return _status.LivesCount; }
    static void SetLives(int value) { _status.SetLives(value); }
    static bool InfiniteMode() { return _status.InfiniteMode; }
    static bool IsFull() { return Lives() >= _maxLivesCount; }
    static int MaxLivesCount() { return _maxLivesCount; }
    static engine::TimeSpan OneLifeSpan() { return _oneLifeSpan; }
    static const LivesStatus& Status() { return _status; }

    static void TakeLife(int amount);
    static void AddLife(int amount);
    static void RefillLives();
    static void RewardInfiniteMode(double secondsToAdd);
    static void EnableInfiniteMode(double seconds);
    static void UpdateNewLife();
    static void UpdateStatus();
    // Writes the record and flushes the store (nothing before Init).
    static void SaveLivesData();
    static engine::TimeSpan GetUnlimitedLivesRemainingTime();
    static std::string GetFormatedTime(engine::TimeSpan span);
    // Stops both timers; they resume at the next lives operation or when a lives view opens.
    static void StopAllAnimation();
    // Restarts a timer that should run but was stopped, keeping its date.
    static void ResumeTimers();

    // The record as it would be saved now.
    static LivesSave BuildSave();
    static bool IsNewLifeRoutineRunning() { return _newLifeRoutine.IsRunning(); }
    static bool IsInfiniteRoutineRunning() { return _infiniteRoutine.IsRunning(); }
    // How often the record was written (tests).
    static int SaveCount() { return _saveCount; }

    // Forgets everything (a new app in tests, or a full restart).
    static void Reset();

private:
    static engine::DateTime Now();
    static void StartNewLifeRoutine();
    static void StartInfiniteRoutine();
    static void StopNewLifeRoutine();
    static void StopInfiniteRoutine();
    static engine::Routine NewLifeRoutine();
    static engine::Routine InfiniteRoutine();
    // Saves when the record differs from the one last written (see the .cpp).
    static void SaveIfChanged();
    static void RestoreFromRecord(const LivesSave& record);

    static inline LivesStatus _status;
    static inline int _maxLivesCount = 5;
    static inline engine::TimeSpan _oneLifeSpan;
    static inline engine::Coroutine _newLifeRoutine;
    static inline engine::Coroutine _infiniteRoutine;
    static inline bool _initialized = false;
    static inline bool _hasWritten = false;
    static inline LivesSave _lastWritten;
    static inline int _saveCount = 0;
};

}  // namespace KelvadoPuzzle
