/*
 * Forwards static calls to whichever bootstrap flow is registered at that moment. The shared state
 * is one reference to the flow and one suppression counter, both kept in function-local statics.
 * Each forwarding call fetches the flow again and tests it for null, since the flow may have been
 * destroyed in between. The user actions are started as coroutines on the flow component itself,
 * while the cloud-save calls first consult the counter.
 */
#include "src/online/GoogleSdkRuntime.h"

#include "engine/core/App.h"
#include "engine/platform/Application.h"
#include "src/online/JwtSession.h"

namespace Kelvado::OnlineSdk {

// The static is built on first use, so registration doesn't depend on the initialization order of
// other source files. Returning a reference lets the setters replace or reset it in place.
engine::Ref<IGoogleSdkBootstrapFlow>& GoogleSdkRuntime::Registered() {
    static engine::Ref<IGoogleSdkBootstrapFlow> flow;
    return flow;
}

std::int32_t& GoogleSdkRuntime::Depth() {
    static std::int32_t depth = 0;
    return depth;
}

IGoogleSdkBootstrapFlow* GoogleSdkRuntime::BootstrapFlow() { return Registered().Get(); }

// Replaces an earlier registration without notifying the old flow; passing null clears it.
void GoogleSdkRuntime::SetBootstrapFlow(IGoogleSdkBootstrapFlow* flow) { Registered() = engine::Ref<IGoogleSdkBootstrapFlow>(flow); }

void GoogleSdkRuntime::Register(IGoogleSdkBootstrapFlow& flow) { SetBootstrapFlow(&flow); }

void GoogleSdkRuntime::Unregister(IGoogleSdkBootstrapFlow& flow) {
    // Compared by identity: the flow calls this while it is being destroyed.
    if (Registered().Identity() == &flow) Registered().Reset();
}

bool GoogleSdkRuntime::CanUseOnlineFeatures() {
    IGoogleSdkBootstrapFlow* flow = BootstrapFlow();
    if (!flow) return false;
    const JwtSession* session = flow->GetJwtSession();
    // A flow can be registered before it has a session, so the pointer is tested before the token.
    return session && session->HasValidToken();
}

bool GoogleSdkRuntime::CanSignIn() { return BootstrapFlow() != nullptr; }

// The second lookup can be dereferenced because the && reaches it only after CanUseOnlineFeatures
// has found a flow.
bool GoogleSdkRuntime::CanUsePayments() { return CanUseOnlineFeatures() && BootstrapFlow()->HasBillingService(); }

bool GoogleSdkRuntime::IsBootstrapCompleted() {
    IGoogleSdkBootstrapFlow* flow = BootstrapFlow();
    return flow && flow->IsBootstrapCompleted();
}

bool GoogleSdkRuntime::UseLegacyEditorPurchase() {
    engine::App* app = engine::App::TryCurrent();
    engine::Application* application = app ? app->GetService<engine::Application>() : nullptr;
    if (!application || !application->IsDevelopmentHost()) return false;
    // True for any missing piece of the payment path: no flow, no valid token or no billing
    // service.
    return !CanUsePayments();
}

std::string GoogleSdkRuntime::GetLocalizedPrice(const RechargeProductDefinition* definition,
                                                const std::string& fallbackPrice) {
    IGoogleSdkBootstrapFlow* flow = BootstrapFlow();
    if (!definition || !flow) return fallbackPrice;
    std::string price = flow->GetLocalizedPrice(definition);
    // An empty price means the store has not delivered one yet, so the caller's text is shown
    // instead.
    return price.empty() ? fallbackPrice : price;
}

void GoogleSdkRuntime::StartPurchase(const RechargeProductDefinition* definition,
                                     std::function<void()> legacyGrantAction) {
    // With no flow the legacy grant action is dropped, not run as a substitute.
    if (IGoogleSdkBootstrapFlow* flow = BootstrapFlow()) flow->StartPurchase(definition, std::move(legacyGrantAction));
}

void GoogleSdkRuntime::Redeem(std::string code, OnlineResultCallback callback) {
    if (IGoogleSdkBootstrapFlow* flow = BootstrapFlow())
        flow->StartCoroutine(flow->RedeemRoutine(std::move(code), std::move(callback)));
}

void GoogleSdkRuntime::RedeemDetailed(std::string code, ServiceCallback<RedeemResponseData> callback) {
    if (IGoogleSdkBootstrapFlow* flow = BootstrapFlow())
        flow->StartCoroutine(flow->RedeemDetailedRoutine(std::move(code), std::move(callback)));
}

void GoogleSdkRuntime::SignOut(OnlineResultCallback callback) {
    if (IGoogleSdkBootstrapFlow* flow = BootstrapFlow())
        flow->StartCoroutine(flow->SignOutRoutine(std::move(callback)));
}

void GoogleSdkRuntime::SwitchAccount(OnlineResultCallback callback) {
    if (IGoogleSdkBootstrapFlow* flow = BootstrapFlow())
        flow->StartCoroutine(flow->SwitchAccountRoutine(std::move(callback)));
}

void GoogleSdkRuntime::MarkCloudSaveDirty(std::string reason) {
    // A mark made during suppression is discarded, not queued. When the depth returns to 0 nothing
    // is replayed, so a caller that still wants a save must ask again.
    if (Depth() > 0) return;
    if (IGoogleSdkBootstrapFlow* flow = BootstrapFlow()) flow->MarkCloudSaveDirty(std::move(reason));
}

void GoogleSdkRuntime::SaveCloudSaveNow(std::string reason) {
    if (Depth() > 0) return;
    if (IGoogleSdkBootstrapFlow* flow = BootstrapFlow()) flow->SaveCloudSaveNow(std::move(reason));
}

// Calls of true, true, false leave the depth at 1, still suppressed, until a second false. An
// extra false at 0 is ignored; otherwise the depth would go to -1 and the next true would fail to
// suppress.
void GoogleSdkRuntime::SuppressCloudSaveNotifications(bool suppress) {
    std::int32_t& depth = Depth();
    if (suppress) ++depth;
    else if (depth > 0) --depth;
}

std::int32_t GoogleSdkRuntime::SuppressDirtyDepth() { return Depth(); }

}  // namespace Kelvado::OnlineSdk
