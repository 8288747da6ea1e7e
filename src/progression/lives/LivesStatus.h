#pragma once
// The live state of the lives system, handed to every StatusChanged listener. The Set...
// operations write a field and flag that listeners have not yet heard of the change; writing a
// field directly does not.

#include "engine/util/DateTime.h"
#include "engine/util/TimeSpan.h"

namespace KelvadoPuzzle {

struct LivesStatus {
    int LivesCount = 0;
    bool InfiniteMode = false;
    engine::DateTime InfiniteModeDate;  // when infinite mode ends (UTC instant; zero = never set)
    engine::TimeSpan InfiniteModeTime;  // time left in infinite mode
    bool NewLifeTimerEnabled = false;
    engine::DateTime NewLifeDate;       // when the next life arrives (UTC instant)
    engine::TimeSpan NewLifeTime;       // now minus NewLifeDate: negative while counting down
    bool RequireUpdate = false;

    void SetLives(int value) { LivesCount = value; RequireUpdate = true; }
    void SetInfiniteModeState(bool value) { InfiniteMode = value; RequireUpdate = true; }
    void SetInfiniteModeDate(engine::DateTime value) { InfiniteModeDate = value; RequireUpdate = true; }
    void SetInfiniteModeTime(engine::TimeSpan value) { InfiniteModeTime = value; RequireUpdate = true; }
    void SetNewLifeTimerState(bool value) { NewLifeTimerEnabled = value; RequireUpdate = true; }
    void SetNewLifeDate(engine::DateTime value) { NewLifeDate = value; RequireUpdate = true; }
    void SetNewLifeTime(engine::TimeSpan value) { NewLifeTime = value; RequireUpdate = true; }
    void MarkAsUpdated() { RequireUpdate = false; }
};

}  // namespace KelvadoPuzzle
