#pragma once
// The start-up scene's sequence: show the loading view, run the online bootstrap, and once it
// has completed and at least two seconds of real time have passed, load the next scene in
// build order in the background, letting it activate when its load reaches 90 %.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "src/account/IProjectStartupAdapter.h"

namespace KelvadoPuzzle {

class InitScene : public engine::Component {
public:
    static constexpr double MinimumStartupSeconds = 2.0;
    static constexpr float ActivationProgress = 0.9f;

    std::shared_ptr<engine::AsyncOperation> loadingOperation;
    std::unique_ptr<Kelvado::OnlineSdk::IProjectStartupAdapter> startupAdapter;

protected:
    void Start() override;

private:
    static engine::Routine LoadSceneCoroutine(engine::Ref<InitScene> self);
};

}  // namespace KelvadoPuzzle
