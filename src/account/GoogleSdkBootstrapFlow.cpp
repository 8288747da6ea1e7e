#include "src/account/GoogleSdkBootstrapFlow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/account/LoadingView.h"
#include "src/online/ConfigCtrl.h"
#include "src/online/CustomLanguageKey.h"

namespace Kelvado::OnlineSdk {

engine::Ref<GoogleSdkBootstrapFlow> GoogleSdkBootstrapFlow::instance;

GoogleSdkBootstrapFlow& GoogleSdkBootstrapFlow::EnsureInstance() {
    if (instance) return *instance;
    engine::GameObject& go = engine::GameObject::Create("GoogleSdkBootstrapFlow");
    engine::DontDestroyOnLoad(go);
    GoogleSdkBootstrapFlow& flow = go.AddComponent<GoogleSdkBootstrapFlow>();
    instance = &flow;
    return flow;
}

void GoogleSdkBootstrapFlow::Awake() {
    if (!instance) instance = this;
}

void GoogleSdkBootstrapFlow::OnDestroy() {
    if (instance == this) instance.Reset();
}

void GoogleSdkBootstrapFlow::Initialize() {
    if (initialized) return;
    initialized = true;
    engine::Log::Info("GoogleSdkBootstrapFlow: online services are not configured in this build; running offline.");
}

void GoogleSdkBootstrapFlow::BeginBootstrap(std::function<void()> onCompleted) {
    Initialize();
    if (bootstrapCompleted) {
        if (onCompleted) onCompleted();
        return;
    }
    if (onCompleted) pendingBootstrapCompleted.push_back(std::move(onCompleted));
    if (!bootstrapStarted) RunStartupSequence();
}

void GoogleSdkBootstrapFlow::UpdateLoading(float progress, std::string_view statusKey) {
    if (LoadingView* view = LoadingView::Instance()) {
        view->SetProgress(progress);
        view->SetStatusText(ConfigCtrl::GetStringByKey(statusKey));
    }
}

// Without an online configuration there is no session to establish, no billing and no cloud
// copy: the sequence goes straight to its last step.
void GoogleSdkBootstrapFlow::RunStartupSequence() {
    bootstrapStarted = true;
    UpdateLoading(0.24f, CustomLanguageKey::LoadingStatusCheckingGoogle);
    UpdateLoading(0.98f, CustomLanguageKey::LoadingStatusEnteringGame);
    bootstrapCompleted = true;
    bootstrapStarted = false;
    // Taken out first: a callback may begin another bootstrap while the list is walked.
    auto callbacks = std::move(pendingBootstrapCompleted);
    pendingBootstrapCompleted.clear();
    for (auto& callback : callbacks) callback();
}

}  // namespace Kelvado::OnlineSdk
