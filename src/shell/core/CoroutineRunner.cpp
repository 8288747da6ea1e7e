/*
 * Creates the runner on demand and forgets it when it is destroyed.
 */
#include "src/shell/core/CoroutineRunner.h"

#include "engine/core/GameObject.h"

namespace KelvadoPuzzle {

engine::Ref<CoroutineRunner> CoroutineRunner::_instance;
bool CoroutineRunner::_isQuitting = false;

CoroutineRunner* CoroutineRunner::Instance() {
    if (_isQuitting) return nullptr;
    // The flag is set by a runner's own quit callback, so when none exists the app itself must be
    // asked.
    if (engine::App* app = engine::App::TryCurrent(); app && app->isQuitting()) return nullptr;
    if (!_instance) {
        engine::GameObject& go = engine::GameObject::Create("CoroutineRunner");
        engine::DontDestroyOnLoad(go);
        _instance = &go.AddComponent<CoroutineRunner>();
    }
    return _instance.Get();
}

void CoroutineRunner::OnDestroy() {
    if (_instance == this) _instance.Reset();
}

}  // namespace KelvadoPuzzle
