/*
 * Runs start-up as a coroutine and hands control to the project adapter at three points: runtime
 * set-up, the completed bootstrap and entry after the scene load. Start creates the adapter before
 * the coroutine begins, because the bootstrap callback and the last step both use it.
 */
#include "src/shell/startup/InitScene.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "src/account/GoogleSdkBootstrapFlow.h"
#include "src/account/LoadingView.h"
#include "src/puzzle/data/JsonManager.h"
#include "src/shell/startup/KelvadoProjectStartupAdapter.h"

namespace KelvadoPuzzle {

void InitScene::Start() {
    startupAdapter = std::make_unique<KelvadoProjectStartupAdapter>();
    startupAdapter->InitializeProjectRuntime();
    StartCoroutine(LoadSceneCoroutine(this));
}

engine::Routine InitScene::LoadSceneCoroutine(engine::Ref<InitScene> self) {
    engine::App& app = engine::App::Current();
    // Taken before the level list is parsed, so the parse counts towards the minimum time.
    const double minimumEndTime = app.time().realtimeSinceStartup() + MinimumStartupSeconds;
    // Shared ownership keeps the flag valid even if the callback runs after the coroutine has
    // ended.
    auto completed = std::make_shared<bool>(false);
    // The first level start needs the parsed level list; the splash hides its parse.
    JsonManager::PrepareLevelList();

    Kelvado::OnlineSdk::LoadingView::OpenView();
    Kelvado::OnlineSdk::GoogleSdkBootstrapFlow::EnsureInstance().BeginBootstrap([self, completed] {
        *completed = true;
        if (self && self->startupAdapter) self->startupAdapter->OnOnlineBootstrapCompleted();
    });

    // A named awaiter: g++ 12 destroys captured temporaries of a co_await operand twice.
    engine::WaitAwaiter startupDone = engine::WaitUntil([&app, completed, minimumEndTime] {
        // A bootstrap done after 0.5 s still waits until 2 s; one done after 5 s goes on at the
        // next check.
        return *completed && app.time().realtimeSinceStartup() >= minimumEndTime;
    });
    co_await startupDone;
    if (!self) co_return;

    // From build index 0 the next scene is 1, so the build needs at least two scenes.
    const int gameSceneIndex = app.GetActiveScene().buildIndex() + 1;
    if (app.sceneCountInBuildSettings() < gameSceneIndex + 1) engine::Log::Error("[Loading]: First scene is missing!");
    self->loadingOperation = app.LoadSceneAsync(gameSceneIndex);
    std::shared_ptr<engine::AsyncOperation> operation = self->loadingOperation;
    if (!operation) co_return;  // the engine has reported why
    operation->allowSceneActivation = false;

    while (!operation->isDone()) {
        if (operation->progress() >= ActivationProgress) operation->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
    // The component may have gone during the load; EnterProject is then skipped, as the adapter
    // belongs to it.
    if (!self) co_return;
    if (self->startupAdapter) self->startupAdapter->EnterProject();
    co_await engine::NextFrame();
}

}  // namespace KelvadoPuzzle
