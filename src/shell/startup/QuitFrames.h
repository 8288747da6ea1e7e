#pragma once
// The end of a run: the quit callbacks start work that must not be cut off (the cloud copy is
// saved at once on quit), so after them the app keeps stepping frames, for at most two seconds
// of frame time, while web requests are still in flight.

#include <functional>

#include "engine/core/App.h"

namespace KelvadoPuzzle {

struct QuitFrames {
    static constexpr double MaxSeconds = 2.0;

    // Runs the quit callbacks (once), then steps frames while a web request is pending and less
    // than `maxSeconds` of frame time has passed. `nextFrame` paces the loop and gives each
    // frame's time. Returns the number of frames run; none when nothing is in flight.
    static int Run(engine::App& app, const std::function<float()>& nextFrame, double maxSeconds = MaxSeconds);
};

}  // namespace KelvadoPuzzle
