#include "src/shell/startup/Initializer.h"

#include "engine/core/GameObject.h"

namespace KelvadoPuzzle {

void Initializer::Awake() {
    if (!eventSystem) eventSystem = engine::FindObjectOfType<engine::EventSystem>();
    if (!eventSystem) {
        engine::GameObject& go = engine::GameObject::Create("EventSystem");
        eventSystem = &go.AddComponent<engine::EventSystem>();
    }
    // This UI layer has a single input module, built into the event system itself, so there is
    // no legacy module to replace.
    engine::DontDestroyOnLoad(gameObject().transform().root().gameObject());
}

}  // namespace KelvadoPuzzle
