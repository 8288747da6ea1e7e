/*
 * Keeps the lives count, the countdown to the next life and infinite mode in one static status.
 * Init loads the saved record and credits time spent away. After that, two coroutines and the
 * public operations change the status through its Set... methods, UpdateStatus raises
 * StatusChanged if a change is pending, and SaveIfChanged writes the record. Both timers work
 * towards a stored UTC date, so a stopped one can resume with its end unchanged. Init has to come
 * first, as nothing is saved before it.
 */
#include "src/progression/lives/LivesSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/util/WallClockTimeZone.h"
#include "src/progression/save/CloudSaveSink.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"
#include "src/shell/core/CoroutineRunner.h"

namespace KelvadoPuzzle {

namespace {

// The runner the timers were started on, so stopping never creates one.
engine::Ref<CoroutineRunner> runner;

// Takes 64 bits so callers can add and subtract without int overflow. The upper bound is the int
// range, not the lives maximum, so a count above full can stand.
int ClampLives(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The part of a record that only changes with the state: while no countdown runs, the saved
// next-life date is "now + span" and moves on every save, so it does not count as a change.
LivesSave ChangeKey(LivesSave record, bool countdownRunning) {
    if (!countdownRunning) record.NewLifeDateBinary = 0;
    return record;
}

void InstallHooks() {
}

}  // namespace

engine::DateTime LivesSystem::Now() {
    return engine::DateTime(engine::App::Current().wallClock().UtcNowTicks(), engine::DateTimeKind::Utc);
}

void LivesSystem::Init(const LivesData& livesData) {
    // On a repeated Init the old routines must end first, or they would go on changing the fresh
    // status.
    StopNewLifeRoutine();
    StopInfiniteRoutine();
    _maxLivesCount = livesData.maxLivesCount;
    if (livesData.oneLifeRestorationDuration <= 0) {
        engine::Log::Warning("[LivesSystem]: oneLifeRestorationDuration is {0}; lives refill at once",
                             livesData.oneLifeRestorationDuration);
    }
    _oneLifeSpan = engine::TimeSpan::FromSeconds(std::max(0, livesData.oneLifeRestorationDuration));
    _status = LivesStatus{};
    _initialized = true;
    // Forgets the last written record, so the first save check after loading writes even if
    // nothing changed.
    _hasWritten = false;
    InstallHooks();

    std::optional<LivesSave> record;
    if (PrefManager::HasKey(SaveKeys::LivesData)) {
        engine::Result<LivesSave> read = LivesSave::FromJson(PrefManager::GetString(SaveKeys::LivesData));
        if (read)
            record = *read;
        else
            engine::Log::Warning("[LivesSystem]: the saved lives record is unreadable ({0}); starting with full lives",
                                 read.error());
    }
    // With no usable record, full lives are saved at once and then take the same restore path as a
    // loaded record.
    if (!record) {
        SetLives(_maxLivesCount);
        SaveLivesData();
        record = BuildSave();
    }
    RestoreFromRecord(*record);
    UpdateStatus();
    // Offline regeneration may have changed the state; keep the record in step at once.
    SaveIfChanged();
}

void LivesSystem::RestoreFromRecord(const LivesSave& record) {
    const engine::WallClockTimeZone zone(engine::App::Current().wallClock());
    const engine::DateTime now = Now();

    SetLives(ClampLives(record.LivesCount));
    // Infinite mode is tried first because it replaces the life countdown; if its end has passed,
    // the normal catch-up below applies.
    if (record.InfiniteLives) {
        engine::DateTime end = FromBinaryToUtc(record.InfiniteLivesDateBinary, zone).value_or(engine::DateTime());
        if (end > now) EnableInfiniteMode((end - now).TotalSeconds());
    }
    if (InfiniteMode() || Lives() >= _maxLivesCount) return;

    // A zero or undecodable date becomes year 1, so the elapsed time spans centuries and normally
    // fills the bar.
    const engine::DateTime due = FromBinaryToUtc(record.NewLifeDateBinary, zone).value_or(engine::DateTime());
    const engine::TimeSpan elapsed = now - due;
    if (elapsed < engine::TimeSpan::Zero()) {
        // The life is not due yet, so the countdown carries on to its saved date.
        _status.SetNewLifeDate(due);
    } else {
        if (_oneLifeSpan <= engine::TimeSpan::Zero()) {
            SetLives(_maxLivesCount);
            return;
        }
        // The due life is added first, then one for each further full span. With 1 life, a maximum
        // of 5, a 1200 s span and 3000 s elapsed: 2 lives, then k = trunc(2.5) = 2 makes 4, and
        // the remainder of 600 s puts the next life 600 s ahead.
        SetLives(ClampLives(std::min<std::int64_t>(std::int64_t{Lives()} + 1, _maxLivesCount)));
        if (IsFull()) return;
        const double spanSeconds = _oneLifeSpan.TotalSeconds();
        const double elapsedSeconds = elapsed.TotalSeconds();
        const std::int64_t k = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::trunc(elapsedSeconds / spanSeconds)));
        if (k == 0) {
            _status.SetNewLifeDate(now + (_oneLifeSpan - elapsed));
        } else {
            const std::int64_t lives = std::min<std::int64_t>(std::int64_t{Lives()} + std::min<std::int64_t>(k, _maxLivesCount),
                                                              _maxLivesCount);
            SetLives(ClampLives(lives));
            if (IsFull()) return;
            const double remainder = std::fmod(elapsedSeconds, spanSeconds);
            _status.SetNewLifeDate(now + (_oneLifeSpan - engine::TimeSpan::FromSeconds(remainder)));
        }
    }
    // BuildSave stores NewLifeDate only while this flag is set, so it goes up before the routine
    // can save.
    _status.SetNewLifeTimerState(true);
    StartNewLifeRoutine();
}

void LivesSystem::TakeLife(int amount) {
    // Apart from Init and Reset, only its routine ends infinite mode, so a stopped routine must
    // run again or the mode would outlast its date.
    ResumeTimers();
    if (InfiniteMode()) return;
    // Taking 3 from 2 leaves 0, not -1.
    SetLives(ClampLives(std::int64_t{Lives()} - amount));
    SaveIfChanged();
    UpdateNewLife();
    MarkCloudSaveDirty("lives_changed");
}

void LivesSystem::AddLife(int amount) {
    ResumeTimers();
    // Not capped at the maximum: 4 + 3 with a maximum of 5 gives 7, and no new countdown starts
    // until the count is below 5.
    SetLives(ClampLives(std::int64_t{Lives()} + amount));
    SaveIfChanged();
    UpdateNewLife();
    MarkCloudSaveDirty("lives_changed");
}

void LivesSystem::RefillLives() {
    SetLives(_maxLivesCount);
    UpdateNewLife();
}

void LivesSystem::RewardInfiniteMode(double secondsToAdd) {
    // Full lives also end a life countdown that is still running: its loop condition fails at the
    // next wake.
    SetLives(_maxLivesCount);
    // Rewards add up: 600 s left plus 3600 s ends 4200 s from now. The remaining time must be read
    // before the end date is replaced below.
    const engine::TimeSpan span = GetUnlimitedLivesRemainingTime() + engine::TimeSpan::FromSeconds(secondsToAdd);
    _status.SetInfiniteModeTime(span);
    _status.SetInfiniteModeState(true);
    _status.SetInfiniteModeDate(Now() + span);
    _status.SetNewLifeTimerState(false);
    StopInfiniteRoutine();
    // Nothing here calls UpdateStatus; listeners hear of the change from the routine.
    StartInfiniteRoutine();
    SaveIfChanged();
    MarkCloudSaveDirty("infinite_lives_changed");
}

// Starts infinite mode with a fresh end date. Unlike RewardInfiniteMode, it does nothing when the
// mode is already on and does not refill lives.
void LivesSystem::EnableInfiniteMode(double seconds) {
    if (InfiniteMode()) return;
    const engine::TimeSpan span = engine::TimeSpan::FromSeconds(seconds);
    _status.SetInfiniteModeTime(span);
    _status.SetInfiniteModeState(true);
    _status.SetInfiniteModeDate(Now() + span);
    _status.SetNewLifeTimerState(false);
    StartInfiniteRoutine();
}

// Brings the countdown in line with the count, so call it after changing lives. Full lives stop
// it; fewer start one unless it is already running, so losing a second life does not push the due
// date back.
void LivesSystem::UpdateNewLife() {
    if (!InfiniteMode()) {
        if (Lives() >= _maxLivesCount) {
            StopNewLifeRoutine();
            _status.SetNewLifeTimerState(false);
        } else if (!_newLifeRoutine.IsRunning()) {
            if (_oneLifeSpan <= engine::TimeSpan::Zero()) {
                SetLives(_maxLivesCount);
                _status.SetNewLifeTimerState(false);
            } else {
                // A countdown that was stopped (not finished) keeps its date.
                if (!_status.NewLifeTimerEnabled || _status.NewLifeDate.IsZero())
                    _status.SetNewLifeDate(Now() + _oneLifeSpan);
                _status.SetNewLifeTimerState(true);
                StartNewLifeRoutine();
            }
        }
    }
    SaveIfChanged();
    UpdateStatus();
}

void LivesSystem::UpdateStatus() {
    if (!_status.RequireUpdate) return;
    // Cleared before raising, so a change made by a listener marks the status again instead of
    // being lost.
    _status.MarkAsUpdated();
    StatusChanged.Raise(_status);
}

LivesSave LivesSystem::BuildSave() {
    const engine::WallClockTimeZone zone(engine::App::Current().wallClock());

    LivesSave save;
    save.LivesCount = _status.LivesCount;
    save.NewLifeDateBinary =
        ToLocalBinary(_status.NewLifeTimerEnabled ? _status.NewLifeDate : Now() + _oneLifeSpan, zone);
    save.InfiniteLives = _status.InfiniteMode;
    save.InfiniteLivesDateBinary = ToLocalBinary(_status.InfiniteModeDate, zone);
    return save;
}

void LivesSystem::SaveLivesData() {
    if (!_initialized) return;
    const LivesSave record = BuildSave();
    PrefManager::SetString(SaveKeys::LivesData, record.ToJson());
    PrefManager::Flush();
    _lastWritten = ChangeKey(record, _status.NewLifeTimerEnabled);
    _hasWritten = true;
    ++_saveCount;
}

// The timers tick four times a second; the record is written only when the state in it
// changed, so every change still reaches the disk at once without a write per tick.
void LivesSystem::SaveIfChanged() {
    if (!_initialized) return;
    // The key check makes a record that was deleted from the store get written again, even with an
    // unchanged state.
    if (_hasWritten && PrefManager::HasKey(SaveKeys::LivesData) &&
        ChangeKey(BuildSave(), _status.NewLifeTimerEnabled) == _lastWritten)
        return;
    SaveLivesData();
}

engine::TimeSpan LivesSystem::GetUnlimitedLivesRemainingTime() {
    const engine::TimeSpan left = _status.InfiniteModeDate - Now();
    // A past or never-set end date gives a negative difference, which counts as no time left.
    return left > engine::TimeSpan::Zero() ? left : engine::TimeSpan::Zero();
}

std::string LivesSystem::GetFormatedTime(engine::TimeSpan span) {
    const int minutes = std::abs(span.Minutes());
    const int seconds = std::abs(span.Seconds());
    // Total hours rather than the hour within a day, so 90000 seconds read 25:00:00 instead of
    // wrapping to 01.
    const std::int64_t hours = span.Ticks() / engine::TimeSpan::TicksPerHour;  // truncated toward zero
    if (hours < 1) return engine::Format("{0:D2}:{1:D2}", minutes, seconds);
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", hours, minutes, seconds);
}

// Only the ticking stops: dates and flags stay in the status, so time that passes meanwhile still
// counts toward them.
void LivesSystem::StopAllAnimation() {
    if (!runner) return;
    StopNewLifeRoutine();
    StopInfiniteRoutine();
}

void LivesSystem::ResumeTimers() {
    if (!_initialized) return;
    if (InfiniteMode()) {
        // The running checks matter because starting overwrites the only handle; a second routine
        // would leave the first ticking where Stop cannot reach it.
        if (!_infiniteRoutine.IsRunning()) StartInfiniteRoutine();
    } else if (_status.NewLifeTimerEnabled && Lives() < _maxLivesCount && !_newLifeRoutine.IsRunning()) {
        StartNewLifeRoutine();
    }
}

void LivesSystem::StartNewLifeRoutine() {
    CoroutineRunner* host = CoroutineRunner::Instance();
    if (!host) return;  // quitting: the record already holds the countdown
    runner = host;
    _newLifeRoutine = host->StartCoroutine(NewLifeRoutine());
}

void LivesSystem::StartInfiniteRoutine() {
    CoroutineRunner* host = CoroutineRunner::Instance();
    if (!host) return;
    runner = host;
    _infiniteRoutine = host->StartCoroutine(InfiniteRoutine());
}

void LivesSystem::StopNewLifeRoutine() {
    if (runner && _newLifeRoutine.IsRunning()) runner->StopCoroutine(_newLifeRoutine);
    // Cleared even when the runner is gone, so no stale handle is kept.
    _newLifeRoutine = {};
}

void LivesSystem::StopInfiniteRoutine() {
    if (runner && _infiniteRoutine.IsRunning()) runner->StopCoroutine(_infiniteRoutine);
    _infiniteRoutine = {};
}

engine::Routine LivesSystem::NewLifeRoutine() {
    while (Lives() < _maxLivesCount) {
        const engine::DateTime now = Now();
        _status.SetNewLifeTime(now - _status.NewLifeDate);
        // Negative until the life is due: 300 s before, the value is -300 s. Exactly zero still
        // waits one more step.
        if (_status.NewLifeTime <= engine::TimeSpan::Zero()) {
            UpdateStatus();
            SaveIfChanged();
            co_await engine::WaitForSeconds(TimerStepSeconds);
            continue;
        }
        SetLives(Lives() + 1);
        if (IsFull()) break;
        // With a positive span the new date lies ahead, so the next pass waits again instead of
        // adding another life.
        _status.SetNewLifeDate(now + _oneLifeSpan);
        UpdateStatus();
    }
    // Lowered before the event and the save, so both show that no countdown is left.
    _status.SetNewLifeTimerState(false);
    UpdateStatus();
    SaveIfChanged();
}

engine::Routine LivesSystem::InfiniteRoutine() {
    // The end date is read again on each pass, so the loop follows the status rather than a copy
    // taken at the start.
    while (Now() < _status.InfiniteModeDate) {
        _status.SetInfiniteModeTime(_status.InfiniteModeDate - Now());
        UpdateStatus();
        SaveIfChanged();
        co_await engine::WaitForSeconds(TimerStepSeconds);
    }
    _status.SetInfiniteModeState(false);
    // Tops up to the maximum but leaves a higher count alone.
    if (Lives() < _maxLivesCount) SetLives(_maxLivesCount);
    UpdateStatus();
    SaveIfChanged();
}

void LivesSystem::Reset() {
    StopNewLifeRoutine();
    StopInfiniteRoutine();
    // Released only after both stops, which need the runner to reach their routines.
    runner.Reset();
    _status = LivesStatus{};
    _maxLivesCount = 5;
    _oneLifeSpan = engine::TimeSpan::Zero();
    _initialized = false;
    _hasWritten = false;
    _lastWritten = {};
    _saveCount = 0;
    // Listeners are dropped too and have to subscribe again.
    StatusChanged.Clear();
}

}  // namespace KelvadoPuzzle
