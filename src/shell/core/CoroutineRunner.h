#pragma once
// A host for routines that must outlive any one scene (the lives timers): one object
// "CoroutineRunner" kept across scene loads, created on first use. Once the application is
// quitting no runner is handed out (or created).

#include "engine/core/Component.h"

namespace KelvadoPuzzle {

class CoroutineRunner : public engine::Component {
public:
    // The runner; null once the application is quitting.
    static CoroutineRunner* Instance();

protected:
    void OnApplicationQuit() override { _isQuitting = true; }
    void OnDestroy() override;

private:
    static engine::Ref<CoroutineRunner> _instance;
    static bool _isQuitting;

public:
    // A new app starts a new process lifetime (tests run several apps in one process).
    static void ResetForNewApp() {
        _instance.Reset();
        _isQuitting = false;
    }
};

}  // namespace KelvadoPuzzle
