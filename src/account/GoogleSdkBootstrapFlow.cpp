/*
 * Owns the online services and the state of the start-up sign-in, and survives scene loads as a
 * single component. Awake builds the services through InitializeOnce; BeginBootstrap queues
 * completion callbacks and starts the bootstrap coroutine. A fatal problem opens a blocking error
 * view whose retry starts the coroutine again. Sign-out and account switch share one routine that
 * clears the session and flags, then reloads the start scene. The flags bootstrapStarted,
 * bootstrapCompleted, authFlowRunning and blocked carry the progress, and State() folds them into
 * one value.
 */
#include "src/account/GoogleSdkBootstrapFlow.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/util/Strings.h"
#include "src/account/GoogleIdSignInBridge.h"
#include "src/account/GoogleLoginProvider.h"
#include "src/account/LoadingView.h"
#include "src/account/LoginGateway.h"
#include "src/account/OnlineBootstrapOverrides.h"
#include "src/account/ScreenHistory.h"
#include "src/account/ViewManager.h"
#include "src/commerce/GooglePlayBillingBridge.h"
#include "src/online/ConfigCtrl.h"
#include "src/online/CustomLanguageKey.h"
#include "src/online/GameServerApi.h"
#include "src/online/GoogleSdkLocalConfig.h"
#include "src/online/GoogleSdkRuntime.h"
#include "src/online/JwtSession.h"
#include "src/online/LegalLocaleProvider.h"
#include "src/online/WebRequestNetworkClient.h"

namespace Kelvado::OnlineSdk {

engine::Ref<GoogleSdkBootstrapFlow> GoogleSdkBootstrapFlow::instance;

const char* ToString(BootstrapState state) {
    switch (state) {
        case BootstrapState::Created: return "Created";
        case BootstrapState::Running: return "Running";
        case BootstrapState::WaitingForPlayer: return "WaitingForPlayer";
        case BootstrapState::Blocked: return "Blocked";
        case BootstrapState::Completed: return "Completed";
    }
    // Reached only for a value outside the enumerators; without a default case, compilers can warn
    // when a new state is not handled above.
    return "Created";
}

GoogleSdkBootstrapFlow& GoogleSdkBootstrapFlow::EnsureInstance() {
    if (instance) return *instance;
    engine::GameObject& go = engine::GameObject::Create("GoogleSdkBootstrapFlow");
    engine::DontDestroyOnLoad(go);
    GoogleSdkBootstrapFlow& flow = go.AddComponent<GoogleSdkBootstrapFlow>();
    // Prefers the component that Awake recorded, and falls back to the new one if Awake has not
    // run yet.
    return instance ? *instance : flow;
}

void GoogleSdkBootstrapFlow::Awake() {
    // A duplicate removes its whole game object and returns before it builds services or registers
    // itself.
    if (instance && instance.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // Must come before HasOnlineConfig, which answers false while `config` is still null.
    InitializeOnce();
    // A build without a game server or Google client runs offline: nothing to sign in to, so
    // the game side sees no online flow (no sign-out or switch in the settings).
    if (HasOnlineConfig()) GoogleSdkRuntime::Register(*this);
}

void GoogleSdkBootstrapFlow::OnDestroy() {
    GoogleSdkRuntime::Unregister(*this);
    // A destroyed duplicate leaves the reference to the live flow in place.
    if (instance == this) instance.Reset();
}

bool GoogleSdkBootstrapFlow::HasOnlineConfig() const {
    return config && config->HasGoogleClientConfig() && config->HasGameServerConfig();
}

// Builds the services in dependency order: the configuration and session first, since the later
// ones take them. An override replaces the matching default, and a factory that returns null also
// falls back to the default, so configuration, login provider and billing are non-null afterwards.
void GoogleSdkBootstrapFlow::InitializeOnce() {
    if (initialized) return;
    const OnlineBootstrapOverrides* overrides = app().GetService<OnlineBootstrapOverrides>();
    config = overrides && overrides->config ? overrides->config
                                            : std::make_shared<GoogleSdkLocalConfig>(GoogleSdkLocalConfig::Load());
    jwtSession = std::make_shared<JwtSession>(JwtSession::Load());
    std::shared_ptr<INetworkClient> client = overrides && overrides->networkClient
                                                 ? overrides->networkClient
                                                 : std::make_shared<WebRequestNetworkClient>();
    // The API client and this flow share one session object, so clearing it on sign-out also
    // affects the client's later requests.
    gameServerApi = std::make_unique<GameServerApi>(config, std::move(client), jwtSession);
    if (overrides && overrides->makeLoginProvider) loginProvider = overrides->makeLoginProvider(config);
    if (!loginProvider) loginProvider = std::make_unique<GoogleLoginProvider>(config);
    if (overrides && overrides->makeBilling) billing = overrides->makeBilling(config);
    if (!billing) billing = std::make_shared<GooglePlayBillingBridge>(*config);
    legalLocaleProvider = std::make_unique<KelvadoLegalLocaleProvider>();
    // FIXME: the reward service, purchase reward resolver, order recovery and cloud save
    // services are created here once they exist; their start-up steps complete at once until then.
    if (LoginGateway* gateway = GetLoginGateway(true)) {
        gateway->SetClientPolicy(config->allowLoginWhenNoLegalDocument, config->requireAgreementCheckbox);
    }
    initialized = true;
}

// May be called repeatedly. After completion the callback runs at once; before it, the callback is
// queued, and only a call that finds no bootstrap started launches one. Two calls in a row thus
// give one routine and two queued callbacks. An empty callback is accepted and just triggers the
// start.
void GoogleSdkBootstrapFlow::BeginBootstrap(std::function<void()> onCompleted) {
    InitializeOnce();
    if (bootstrapCompleted) {
        if (onCompleted) onCompleted();
        return;
    }
    if (onCompleted) pendingBootstrapCompleted.push_back(std::move(onCompleted));
    if (!bootstrapStarted) StartBootstrapRoutine();
}

void GoogleSdkBootstrapFlow::StartBootstrapRoutine() {
    if (bootstrapRoutine.IsRunning()) return;
    bootstrapStarted = true;  // before the routine's first frame, so a second call waits for it
    bootstrapRoutine = StartCoroutine(BootstrapRoutine());
}

// Asks the session on every call instead of caching, so the answer changes as soon as the token is
// no longer valid.
bool GoogleSdkBootstrapFlow::CanUseOnlineFeatures() const { return jwtSession && jwtSession->HasValidToken(); }

// Billing is null only before InitializeOnce; after that the session token decides.
bool GoogleSdkBootstrapFlow::CanUsePayments() const { return CanUseOnlineFeatures() && billing != nullptr; }

// The flags overlap, so the order of the tests matters: a blocked bootstrap still has
// bootstrapStarted set and would otherwise read as Running. WaitingForPlayer needs both a running
// authentication and a visible login gateway.
BootstrapState GoogleSdkBootstrapFlow::State() const {
    if (bootstrapCompleted) return BootstrapState::Completed;
    if (blocked) return BootstrapState::Blocked;
    if (bootstrapStarted && authFlowRunning && loginGateway && loginGateway->IsVisible())
        return BootstrapState::WaitingForPlayer;
    if (bootstrapStarted) return BootstrapState::Running;
    return BootstrapState::Created;
}

void GoogleSdkBootstrapFlow::SignOut(OnlineResultCallback callback) { StartCoroutine(SignOutRoutine(std::move(callback))); }

void GoogleSdkBootstrapFlow::SwitchAccount(OnlineResultCallback callback) {
    StartCoroutine(SwitchAccountRoutine(std::move(callback)));
}

// With `ensureInstance` false this only looks up the gateway and may return null.
LoginGateway* GoogleSdkBootstrapFlow::GetLoginGateway(bool ensureInstance) {
    if (!loginGateway && ensureInstance) loginGateway = LoginGateway::EnsureInstance();
    return loginGateway.Get();
}

std::string GoogleSdkBootstrapFlow::GetLegalLocale() const {
    // The fixed locale applies until InitializeOnce has created the provider.
    return legalLocaleProvider ? legalLocaleProvider->GetLegalLocale() : "en-US";
}

std::string GoogleSdkBootstrapFlow::GetLocalizedText(std::string_view key) {
    std::string text = ConfigCtrl::GetStringByKey(key);
    // Text equal to its own key counts as untranslated and becomes empty, which is what lets
    // GetLocalizedTextOrFallback choose its fallback.
    return text == key ? std::string() : text;
}

std::string GoogleSdkBootstrapFlow::GetLocalizedTextOrFallback(std::string_view key, std::string_view fallback) {
    std::string text = GetLocalizedText(key);
    return text.empty() ? std::string(fallback) : text;
}

std::string GoogleSdkBootstrapFlow::BuildLocalizedMessage(std::string_view key, std::string_view fallback) {
    return GetLocalizedTextOrFallback(key, fallback);
}

std::string GoogleSdkBootstrapFlow::GetLocalizedStatusText(const std::string& preferred, const std::string& fallback) {
    return preferred.empty() ? fallback : preferred;
}

std::string GoogleSdkBootstrapFlow::GetTokenPrefix(std::string_view token) {
    // Keeps tokens readable in logs without their full text: a 900-character token becomes its
    // first 16 characters and "...", 19 in all.
    return GoogleIdSignInBridge::MaskValue(token, 16);
}

bool GoogleSdkBootstrapFlow::IsTermsNotAccepted(const ServiceResult<AuthResponseData>* authResult) {
    // Recognises the refusal by its error text, ignoring case; a null or successful result never
    // counts.
    return authResult && !authResult->Success && engine::EqualsIgnoreCase(authResult->ErrorMessage, "terms_not_accepted");
}

bool GoogleSdkBootstrapFlow::IsUnrecoverableSignInFailure(const PlatformSignInResult* signInResult) {
    // The order decides mixed results: a missing credential is fatal even if the player also
    // cancelled, while a cancellation is not fatal even with an error text. Otherwise any error
    // text makes the failure fatal, and a null result is fatal too.
    if (!signInResult || signInResult->NoCredentialAvailable) return true;
    if (signInResult->UserCancelled) return false;
    return !signInResult->ErrorMessage.empty();
}

void GoogleSdkBootstrapFlow::UpdateLoading(float progress, std::string_view statusKey) {
    // Updates a view that already exists; unlike the error path, it does not open one.
    if (LoadingView* view = LoadingView::Instance()) {
        view->SetProgress(progress);
        view->SetStatusText(ConfigCtrl::GetStringByKey(statusKey));
    }
}

void GoogleSdkBootstrapFlow::ShowBlockingLoadingError(std::string message) {
    engine::Log::Warning("GoogleSdkBootstrapFlow: showing blocking loading error. message={0}",
                         message.empty() ? std::string("<empty>") : message);
    LoadingView* view = LoadingView::OpenView();
    if (!view) {
        engine::Log::Error("GoogleSdkBootstrapFlow: failed to open LoadingView for blocking error state.");
        return;
    }
    // Set only once the view is open, so Blocked is not reported when there is no retry button to
    // leave that state.
    blocked = true;
    view->SetStatusText(GetLocalizedTextOrFallback(CustomLanguageKey::LoadingDefaultStatus, "Loading"));
    if (message.empty())
        message = GetLocalizedTextOrFallback(CustomLanguageKey::LoadingErrorMessage, "Unable to continue. Please try again.");
    // The button may be pressed after this component is gone, so the callback holds a Ref and
    // tests it instead of capturing `this`.
    engine::Ref<GoogleSdkBootstrapFlow> self(this);
    view->ShowError(message, [self] {
        if (self) self->RetryBootstrapFromLoadingError();
    }, nullptr);
}

// Clears the marks of the failed attempt and starts over. pendingBootstrapCompleted is left alone,
// so callers queued by BeginBootstrap stay queued across the retry.
void GoogleSdkBootstrapFlow::RetryBootstrapFromLoadingError() {
    engine::Log::Warning("GoogleSdkBootstrapFlow: retry requested from loading error state.");
    bootstrapStarted = false;
    bootstrapFatalMessage.clear();
    interactiveAuthFatal = false;
    blocked = false;
    if (LoadingView* view = LoadingView::OpenView()) {
        view->SetProgress(0);
        view->SetStatusText(GetLocalizedTextOrFallback(CustomLanguageKey::LoadingStatusInitializing, "Initializing"));
    }
    StartBootstrapRoutine();
}

engine::Routine GoogleSdkBootstrapFlow::SignOutRoutine(OnlineResultCallback callback) {
    return AccountResetRoutine(std::move(callback), "SignOut");
}

engine::Routine GoogleSdkBootstrapFlow::SwitchAccountRoutine(OnlineResultCallback callback) {
    return AccountResetRoutine(std::move(callback), "SwitchAccount");
}

// Serves both sign-out and account switch; `what` only labels the log line. It is a bare pointer
// held across suspensions, so it must point to text that outlives the coroutine, as the two string
// literals do.
engine::Routine GoogleSdkBootstrapFlow::AccountResetRoutine(OnlineResultCallback callback, const char* what) {
    InitializeOnce();
    // A reset during authentication would clear the session and flags under the running flow, so
    // the request is refused.
    if (authFlowRunning) {
        if (callback) callback(false, "Authentication is busy. Please try again.");
        co_return;
    }
    engine::Log::Info("GoogleSdkBootstrapFlow: {0} requested.", what);
    // Shared between the coroutine and the provider's callback: the answer can come at once or
    // frames later, and the storage stays alive even if the coroutine is destroyed first. The
    // optional stays empty until the answer arrives.
    auto result = std::make_shared<std::optional<PlatformSignOutResult>>();
    loginProvider->Initialize();
    loginProvider->SignOut(this, [result](PlatformSignOutResult r) { *result = std::move(r); });
    while (!result->has_value()) co_await engine::NextFrame();
    if ((*result)->Success) {
        // The state is reset before the callback, so the callback already sees the player signed
        // out, and the scene changes only after it returns. A failed sign-out skips all this and
        // keeps the session.
        ResetRuntimeStateForReauth();
        if (callback) callback(true, "");
        RestartToStartScene();
    } else if (callback) {
        callback(false, (*result)->ErrorMessage);
    }
}

// This component survives the scene reload, so its flags must be reset by hand or BeginBootstrap
// would treat the old run as complete. The services and `initialized` are kept for reuse.
void GoogleSdkBootstrapFlow::ResetRuntimeStateForReauth() {
    jwtSession->Clear();
    // Saving after clearing makes the stored session match the emptied one; the reverse order
    // would store the old session.
    jwtSession->Save();
    // Callbacks still waiting are dropped without being called, as they belong to the run being
    // abandoned.
    pendingBootstrapCompleted.clear();
    bootstrapStarted = false;
    bootstrapCompleted = false;
    authFlowRunning = false;
    blocked = false;
}

void GoogleSdkBootstrapFlow::RestartToStartScene() {
    if (LoginGateway* gateway = GetLoginGateway(false)) gateway->Hide();
    LoadingView::CloseView();
    // The history service is optional; without one the restart simply goes on.
    if (auto* history = app().UseService<IScreenHistory>(engine::WhenMissing::Ignore)) history->ClearRecentScreens();
    ViewManager::ClearInfo();
    app().LoadScene("Init");
}

void GoogleSdkBootstrapFlow::OnApplicationPause(bool paused) {
    // Resuming also arrives here, with `paused` false, and is ignored.
    if (paused) SaveCloudSaveNow("application_pause");
}

void GoogleSdkBootstrapFlow::OnApplicationQuit() { SaveCloudSaveNow("application_quit"); }

// FIXME: the purchase flow, gift codes and cloud save of this component come with the store,
// gift code and cloud save services; until then these answer as unavailable or do nothing.
std::string GoogleSdkBootstrapFlow::GetLocalizedPrice(const RechargeProductDefinition*) { return {}; }

void GoogleSdkBootstrapFlow::StartPurchase(const RechargeProductDefinition*, std::function<void()>) {
    engine::Log::Warning("GoogleSdkBootstrapFlow: purchases are not available in this build.");
}

engine::Routine GoogleSdkBootstrapFlow::RedeemRoutine(std::string, OnlineResultCallback callback) {
    if (callback) callback(false, "Gift codes are not available yet.");
    // The co_return makes this function a coroutine, so callers can start it like the other
    // routines.
    co_return;
}

engine::Routine GoogleSdkBootstrapFlow::RedeemDetailedRoutine(std::string, ServiceCallback<RedeemResponseData> callback) {
    if (callback) callback(ServiceResult<RedeemResponseData>::Fail("Gift codes are not available yet.", 0, ""));
    co_return;
}

void GoogleSdkBootstrapFlow::MarkCloudSaveDirty(std::string) {}

void GoogleSdkBootstrapFlow::SaveCloudSaveNow(std::string) {}

}  // namespace Kelvado::OnlineSdk
