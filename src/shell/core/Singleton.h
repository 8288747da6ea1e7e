#pragma once
// A component of which one instance lives for the whole process: the first one created
// becomes Instance and is kept across scene loads; any later one destroys its own object.
// (The audio manager is one.)
//
//   class AudioManager : public Singleton<AudioManager> { ... };

#include "engine/core/GameObject.h"

namespace KelvadoPuzzle {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return _instance.Get(); }

protected:
    void Awake() override {
        if (!_instance) {
            _instance = static_cast<T*>(this);
            engine::DontDestroyOnLoad(gameObject().transform().root().gameObject());
        } else if (_instance.Get() != this) {
            engine::Destroy(gameObject());
        }
    }
    void OnDestroy() override {
        if (_instance.Get() == this) _instance.Reset();
    }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace KelvadoPuzzle
