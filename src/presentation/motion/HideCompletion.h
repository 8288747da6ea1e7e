#pragma once
// The completion of a running hide animation. Pages mark themselves hidden in it, so it runs
// exactly once: when the hide ends or when it is cut short (stopped, killed elsewhere, or
// replaced by another hide); only a show that replaces the hide drops it, as the page then
// stays shown.

#include <functional>
#include <memory>
#include <utility>

namespace KelvadoPuzzle {

class HideCompletion {
public:
    // Holds `onCompleted` for a new hide; returns what its tween calls on completion and on kill.
    std::function<void()> Arm(std::function<void()> onCompleted) {
        _pending = std::make_shared<std::function<void()>>(std::move(onCompleted));
        return [pending = _pending] { Run(*pending); };
    }
    // Runs the held completion now, if it has not run yet.
    void Finish() {
        if (auto pending = std::exchange(_pending, nullptr)) Run(*pending);
    }
    // A show replaced the hide: its completion never runs.
    void Drop() {
        if (auto pending = std::exchange(_pending, nullptr)) *pending = {};
    }

private:
    static void Run(std::function<void()>& completion) {
        if (auto done = std::exchange(completion, {})) done();
    }

    std::shared_ptr<std::function<void()>> _pending;
};

}  // namespace KelvadoPuzzle
