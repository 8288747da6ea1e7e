/*
 * Forwards to the current app's wall clock and keeps no time of its own.
 */
#include "src/online/Utility.h"

#include "engine/core/App.h"
#include "engine/core/WallClock.h"

namespace Kelvado::OnlineSdk {

std::int64_t Utility::GetCurTimeStamp() { return engine::App::Current().wallClock().UnixSecondsNow(); }

}  // namespace Kelvado::OnlineSdk
