#pragma once
// Components that record their lifecycle calls into a shared journal.

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Journal* journal = nullptr;
    std::string id;
    int updates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(id + "." + what);
    }
};

// Adds a recorder whose journal is set before its Awake runs.
inline Recorder& AddRecorder(engine::GameObject& go, Journal& journal, std::string id) {
    engine::App::BuildScope scope(go.app());
    auto& r = go.AddComponent<Recorder>();
    r.journal = &journal;
    r.id = std::move(id);
    return r;
}

}  // namespace testing_support
