#include "src/shell/startup/QuitFrames.h"

#include "engine/platform/WebRequest.h"

namespace KelvadoPuzzle {

int QuitFrames::Run(engine::App& app, const std::function<float()>& nextFrame, double maxSeconds) {
    app.Quit();
    auto pending = [&app] {
        const engine::WebRequestManager* web = app.GetService<engine::WebRequestManager>();
        return web && web->PendingCount() > 0;
    };
    int frames = 0;
    double elapsed = 0;
    // The small allowance keeps float frame times from adding a frame (100 x 0.02 s is 2 s).
    while (pending() && elapsed + 1e-6 < maxSeconds) {
        const float dt = nextFrame();
        app.Step(dt);
        elapsed += dt;
        ++frames;
    }
    return frames;
}

}  // namespace KelvadoPuzzle
