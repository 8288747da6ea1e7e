#include "src/online/Utility.h"

#include "engine/core/App.h"
#include "engine/core/WallClock.h"

namespace Kelvado::OnlineSdk {

std::int64_t Utility::GetCurTimeStamp() {
    if (engine::App* app = engine::App::TryCurrent()) return app->wallClock().UnixSecondsNow();
    return engine::SystemWallClock().UnixSecondsNow();
}

}  // namespace Kelvado::OnlineSdk
