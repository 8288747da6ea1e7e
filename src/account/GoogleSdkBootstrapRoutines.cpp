// The start-up sequence and the session check of GoogleSdkBootstrapFlow: legal documents,
// silent and interactive Google sign-in, and the game server authentication.

#include "engine/core/Log.h"
#include "engine/util/Strings.h"
#include "src/account/GoogleSdkBootstrapFlow.h"
#include "src/account/LoadingView.h"
#include "src/account/LoginGateway.h"
#include "src/account/LoginLegalConsentStore.h"
#include "src/account/TopLayerView.h"
#include "src/commerce/PlatformBilling.h"
#include "src/commerce/RechargeProductCatalog.h"
#include "src/online/CustomLanguageKey.h"
#include "src/online/GameServerApi.h"
#include "src/online/GoogleSdkLocalConfig.h"
#include "src/online/JwtSession.h"
#include "src/online/LogRedaction.h"

namespace Kelvado::OnlineSdk {

namespace {

// Keeps a field visible in the log line when the server or the store sent no text.
std::string OrEmptyMarker(const std::string& text) { return text.empty() ? std::string("<empty>") : text; }

// Makes the callback that a nested routine answers through. The callback shares ownership of the
// slot, so an answer arriving after the waiting routine has been stopped still writes to live
// memory. An empty slot means no answer came, which the callers read as false through
// value_or(false).
std::function<void(bool)> Into(const std::shared_ptr<std::optional<bool>>& answer) {
    return [answer](bool value) { *answer = value; };
}

}  // namespace

// Each nested routine is made in its own statement and then awaited: g++ 12 destroys the
// temporaries of a co_await operand twice.

// Holds the flow's sign-in guard for as long as a session check signs in, and releases it
// however the routine ends (finished, or stopped with its host), so a check abandoned half-way
// never leaves every later check waiting.
struct AuthFlowGuard {
    // Tested before use in the destructor, because the routine holding the guard may be torn down
    // together with the flow.
    engine::Ref<GoogleSdkBootstrapFlow> flow;
    explicit AuthFlowGuard(GoogleSdkBootstrapFlow& f) : flow(&f) { f.authFlowRunning = true; }
    ~AuthFlowGuard() {
        if (flow) flow->authFlowRunning = false;
    }
    // A copy would clear the flag when it died, while the first guard's sign-in was still running.
    AuthFlowGuard(const AuthFlowGuard&) = delete;
    AuthFlowGuard& operator=(const AuthFlowGuard&) = delete;
};

// Runs the start-up once from sign-in to the waiting callbacks. A failed sign-in ends the run
// early with the blocking error and leaves pendingBootstrapCompleted untouched, so those callbacks
// wait for a later run that completes.
engine::Routine GoogleSdkBootstrapFlow::BootstrapRoutine() {
    bootstrapStarted = true;
    // Leftovers of an earlier failed run are cleared first, otherwise its message could be shown
    // for a new failure.
    bootstrapFatalMessage.clear();
    interactiveAuthFatal = false;
    blocked = false;
    loginProvider->Initialize();
    UpdateLoading(0.24f, CustomLanguageKey::LoadingStatusCheckingGoogle);

    auto authReady = std::make_shared<std::optional<bool>>();
    // The first argument allows the sign-in screen; the last demands a new Google sign-in, so a
    // stored token that is still valid does not shorten the start-up.
    engine::Routine step1 = EnsureJwtSessionReadyRoutine(true, Into(authReady), true);
    co_await step1;
    // Without online configuration the check also answers false, but that is no error here: the
    // sequence carries on and completes, just without a session.
    if (!authReady->value_or(false) && HasOnlineConfig()) {
        bootstrapCompleted = false;
        ShowBlockingLoadingError(bootstrapFatalMessage);
        bootstrapStarted = false;
        co_return;
    }

    UpdateLoading(0.72f, CustomLanguageKey::LoadingStatusPreparingServices);
    if (billing) {
        // Shared with the callback instead of captured by reference, so a late answer does not
        // write into a finished routine. Inside this block the name hides the member
        // `initialized`.
        auto initialized = std::make_shared<bool>(false);
        billing->Initialize(*this, RechargeProductCatalog::Instance().AllProducts(),
                            [initialized](bool success, std::string message) {
                                *initialized = true;
                                // A billing failure is only logged. The flag is set either way, so
                                // the wait below ends and the start-up goes on without a working
                                // store.
                                if (!success)
                                    engine::Log::Warning("GoogleSdkBootstrapFlow: billing initialize failed. message={0}",
                                                         OrEmptyMarker(message));
                            });
        while (!*initialized) co_await engine::NextFrame();
    }

    if (jwtSession->HasValidToken()) {
        UpdateLoading(0.86f, CustomLanguageKey::LoadingStatusSyncingAccount);
        // FIXME: the cloud save's initial sync, waited for, once the cloud save service exists.
        UpdateLoading(0.94f, CustomLanguageKey::LoadingStatusFinalizing);
        // FIXME: the start-up purchase recovery, waited for, once order recovery exists.
    }

    UpdateLoading(0.98f, CustomLanguageKey::LoadingStatusEnteringGame);
    // Set before the callbacks run, so one that asks IsBootstrapCompleted or calls BeginBootstrap
    // already finds the sequence finished.
    bootstrapCompleted = true;
    bootstrapStarted = false;
    bootstrapFatalMessage.clear();
    if (LoginGateway* gateway = GetLoginGateway(false)) gateway->Hide();
    // Taken out first: a callback may begin another bootstrap while the list is walked.
    std::vector<std::function<void()>> callbacks = std::exchange(pendingBootstrapCompleted, {});
    for (auto& callback : callbacks)
        if (callback) callback();
}

// Fetches the legal documents first, since consent decides the path. With consent, a stored token
// may be enough, then silent sign-in is tried, then the sign-in screen if allowed. Without
// consent, only the sign-in screen can lead to true.
engine::Routine GoogleSdkBootstrapFlow::EnsureJwtSessionReadyRoutine(bool allowInteractive,
                                                                     std::function<void(bool)> callback,
                                                                     bool requireFreshGoogleAuth) {
    // The reference is to the parameter held in this routine's own frame, so it stays valid across
    // the waits. A null callback is skipped.
    auto answer = [&callback](bool ready) {
        if (callback) callback(ready);
    };
    // Callers may arrive before the start-up has run, and the lines below need the configuration
    // and the session object.
    InitializeOnce();
    if (!HasOnlineConfig()) {
        answer(false);
        co_return;
    }
    while (authFlowRunning) co_await engine::NextFrame();

    UpdateLoading(0.34f, CustomLanguageKey::LoadingStatusFetchingLegal);
    auto legal = std::make_shared<std::optional<ServiceResult<LoginLegalBundleResponseData>>>();
    ServiceCallback<LoginLegalBundleResponseData> keepLegal = [legal](ServiceResult<LoginLegalBundleResponseData> r) {
        *legal = std::move(r);
    };
    engine::Routine step2 = LoadLoginLegalBundle(std::move(keepLegal));
    co_await step2;
    // Null when the load ended without an answer. Otherwise it points into the slot that `legal`
    // keeps alive until this routine ends.
    const ServiceResult<LoginLegalBundleResponseData>* result = legal->has_value() ? &**legal : nullptr;
    if (result && !result->Success)
        engine::Log::Warning("GoogleSdkBootstrapFlow: legal bundle load failed statusCode={0} error={1} rawBody={2}",
                             result->StatusCode, OrEmptyMarker(result->ErrorMessage),
                             LogRedaction::SanitizeJson(result->RawBody));
    const bool legalLoaded = result && result->Success;
    // Empty both after a failed load and after a successful one without data; legalLoaded tells
    // the two apart.
    LegalBundle bundle = legalLoaded ? result->Data : std::nullopt;
    std::string legalStatusMessage;
    if (!legalLoaded) {
        const std::string failed = GetLocalizedTextOrFallback(
            CustomLanguageKey::GoogleLoginLegalFailed, "Loading failed. Please check your network and try again.");
        // The configuration decides whether missing documents stop the sign-in. If they do, the
        // message is stored before answering, because BootstrapRoutine shows it in the blocking
        // error. If not, the check goes on with an empty bundle and hands the text to the sign-in
        // screen.
        if (!config->allowLoginWhenNoLegalDocument) {
            bootstrapFatalMessage = failed;
            answer(false);
            co_return;
        }
        if (result) legalStatusMessage = failed;
    }

    if (LoginLegalConsentStore::IsAccepted(bundle)) {
        // The shortcut without any sign-in: the caller accepts an existing session, the token is
        // valid, and it is not due for a refresh within the 3600-second window. If one of these
        // fails, a new sign-in follows.
        if (!requireFreshGoogleAuth && jwtSession->HasValidToken() &&
            !jwtSession->ShouldRefreshToken(JwtRefreshWindowSeconds)) {
            answer(true);
            co_return;
        }
        // Taken only now, so the shortcut above never marks a sign-in as running.
        AuthFlowGuard guard(*this);
        auto silent = std::make_shared<std::optional<bool>>();
        engine::Routine step3 = TrySilentGoogleAuth(bundle, Into(silent));
        co_await step3;
        bool ready = silent->value_or(false);
        // A check made with allowInteractive false stops after the silent attempt and never puts a
        // screen in front of the player.
        if (!ready && allowInteractive) {
            auto interactive = std::make_shared<std::optional<bool>>();
            engine::Routine step4 = WaitForInteractiveGoogleAuth(Into(interactive), bundle, legalStatusMessage);
            co_await step4;
            ready = interactive->value_or(false);
        }
        // Cleared ahead of the answer, so the callback sees no sign-in running.
        authFlowRunning = false;
        answer(ready);
        co_return;
    }

    // Consent can only come from the player, so a background check answers false here even when
    // the stored token is still valid.
    if (!allowInteractive) {
        answer(false);
        co_return;
    }
    // The silent attempt is left out on this path: the server would be told acceptedTerms=false.
    AuthFlowGuard guard(*this);
    auto interactive = std::make_shared<std::optional<bool>>();
    engine::Routine step5 = WaitForInteractiveGoogleAuth(Into(interactive), bundle, legalStatusMessage);
    co_await step5;
    authFlowRunning = false;
    answer(interactive->value_or(false));
}

// Turns the callback-style request into something a routine can await: the answer lands in a
// shared slot that is polled once per frame, then moved on to the caller.
engine::Routine GoogleSdkBootstrapFlow::LoadLoginLegalBundle(ServiceCallback<LoginLegalBundleResponseData> callback) {
    auto result = std::make_shared<std::optional<ServiceResult<LoginLegalBundleResponseData>>>();
    gameServerApi->GetLoginLegalBundle(*this, GetLegalLocale(),
                                       [result](ServiceResult<LoginLegalBundleResponseData> r) { *result = std::move(r); });
    while (!result->has_value()) co_await engine::NextFrame();
    if (callback) callback(std::move(**result));
}

// Answers true only when both steps succeed, the silent Google sign-in and the game server's
// acceptance of its token. A failed sign-in shows nothing to the player; the caller decides
// whether to go on to the sign-in screen.
engine::Routine GoogleSdkBootstrapFlow::TrySilentGoogleAuth(LegalBundle bundle, std::function<void(bool)> callback) {
    UpdateLoading(0.28f, CustomLanguageKey::LoadingStatusCheckingGoogle);
    auto signIn = std::make_shared<std::optional<PlatformSignInResult>>();
    loginProvider->TrySilentSignIn(this, [signIn](PlatformSignInResult r) { *signIn = std::move(r); });
    while (!signIn->has_value()) co_await engine::NextFrame();
    bool ready = false;
    if ((*signIn)->Success) {
        auto authenticated = std::make_shared<std::optional<bool>>();
        engine::Routine step6 = AuthenticateWithGameServer(**signIn, bundle, Into(authenticated));
        co_await step6;
        ready = authenticated->value_or(false);
    }
    if (callback) callback(ready);
}

// Shows the sign-in screen and stays until an attempt succeeds, one fails beyond recovery, or the
// screen disappears. Ordinary failures and cancellations keep it waiting, so the player can try
// again.
engine::Routine GoogleSdkBootstrapFlow::WaitForInteractiveGoogleAuth(std::function<void(bool)> callback,
                                                                     LegalBundle bundle, std::string legalStatusMessage) {
    // A mark left by an earlier sign-in would make the first ordinary failure end the wait.
    interactiveAuthFatal = false;
    LoginGateway* gateway = GetLoginGateway(true);
    if (!gateway) {
        bootstrapFatalMessage = GetLocalizedTextOrFallback(CustomLanguageKey::LoadingErrorMessage,
                                                           "Login UI is unavailable. Please try again.");
        if (callback) callback(false);
        co_return;
    }
    // The loading view comes back after the sign-in screen only if it was up before it: a
    // sign-in asked for during play must not leave it covering the game.
    const bool loadingWasOpen = LoadingView::Instance() != nullptr;
    LoadingView::CloseView();
    gateway->SetLegalBundle(bundle);

    // Links the attempts started by the screen to the wait below. `succeeded` is final, while
    // `failed` concerns the latest attempt and is reset each frame.
    struct Attempts {
        bool succeeded = false;
        bool failed = false;
    };
    auto attempts = std::make_shared<Attempts>();
    // The screen keeps the handler and may call it after the flow is gone, hence a checked
    // reference instead of a bare `this`.
    engine::Ref<GoogleSdkBootstrapFlow> self(this);
    gateway->Show(
        [self, bundle, attempts] {
            if (!self) return;
            self->StartCoroutine(self->InteractiveGoogleAuthAttempt(bundle, [attempts](bool ok) {
                if (ok) attempts->succeeded = true;
                else attempts->failed = true;
            }));
        },
        legalStatusMessage);

    // Example: the player cancels, so `failed` is true but interactiveAuthFatal is false; the loop
    // goes round, clears `failed` and waits for the next attempt. When Google sign-in is
    // unavailable both are true, and the loop ends with `succeeded` still false.
    while (!attempts->succeeded && !(attempts->failed && interactiveAuthFatal)) {
        if (!loginGateway) {  // the screen went away under the player
            bootstrapFatalMessage = GetLocalizedTextOrFallback(CustomLanguageKey::LoadingErrorMessage,
                                                               "Login UI is unavailable. Please try again.");
            if (callback) callback(false);
            co_return;
        }
        attempts->failed = false;
        co_await engine::NextFrame();
    }
    if (LoginGateway* live = GetLoginGateway(false)) live->Hide();
    // Reached only after an unrecoverable failure, whose attempt has already stored
    // bootstrapFatalMessage.
    if (!attempts->succeeded) {
        if (callback) callback(false);
        co_return;
    }
    if (loadingWasOpen) LoadingView::OpenView();
    UpdateLoading(0.6f, CustomLanguageKey::GoogleLoginStatusSuccess);
    if (callback) callback(true);
}

// One try from the sign-in screen. It reports through the callback whether the whole chain worked
// and leaves the screen ready for another try on failure; closing the screen is left to
// WaitForInteractiveGoogleAuth.
engine::Routine GoogleSdkBootstrapFlow::InteractiveGoogleAuthAttempt(LegalBundle bundle,
                                                                     std::function<void(bool)> callback) {
    auto signIn = std::make_shared<std::optional<PlatformSignInResult>>();
    loginProvider->SignInInteractively(this, [signIn](PlatformSignInResult r) { *signIn = std::move(r); });
    while (!signIn->has_value()) co_await engine::NextFrame();
    const PlatformSignInResult result = **signIn;

    if (result.Success) {
        auto authenticated = std::make_shared<std::optional<bool>>();
        engine::Routine step7 = AuthenticateWithGameServer(result, bundle, Into(authenticated));
        co_await step7;
        if (authenticated->value_or(false)) {
            if (GetLoginGateway(false)) TopLayerView::FloatingText(CustomLanguageKey::GoogleLoginStatusSuccess);
            if (callback) callback(true);
        } else {
            // AuthenticateWithGameServer has already told the player why, so only the busy state
            // is lifted here.
            if (LoginGateway* gateway = GetLoginGateway(false)) gateway->SetBusy(false);
            if (callback) callback(false);
        }
        co_return;
    }

    if (LoginGateway* gateway = GetLoginGateway(false)) {
        TopLayerView::FloatingText(result.UserCancelled ? CustomLanguageKey::GoogleLoginStatusCanceled
                                                        : CustomLanguageKey::GoogleLoginStatusFailed);
        gateway->SetBusy(false);
    }
    // Must come before the callback below: the waiting loop looks at the fatal mark once it sees
    // the failure, and takes an unmarked one for a failure that can be retried.
    if (IsUnrecoverableSignInFailure(&result)) {
        interactiveAuthFatal = true;
        bootstrapFatalMessage = GetLocalizedTextOrFallback(CustomLanguageKey::GoogleLoginStatusFailed,
                                                           "Google sign-in is unavailable in the current environment.");
    }
    if (callback) callback(false);
}

// Exchanges the Google token for a game server session. The parameters are taken by value because
// the routine outlives the call that made it and reads them across waits.
engine::Routine GoogleSdkBootstrapFlow::AuthenticateWithGameServer(PlatformSignInResult signInResult, LegalBundle bundle,
                                                                   std::function<void(bool)> callback) {
    // Read now, not passed in, so consent recorded while the sign-in was under way is counted.
    const bool accepted = LoginLegalConsentStore::IsAccepted(bundle);
    UpdateLoading(0.46f, CustomLanguageKey::LoadingStatusVerifyingLogin);
    // The token is logged as its length and a short prefix, the nonce as its length alone.
    engine::Log::Info(
        "GoogleSdkBootstrapFlow: AuthenticateWithGameServer tokenLength={0} tokenPrefix={1} nonceLength={2} "
        "displayName={3} acceptedTerms={4}",
        engine::Utf16Length(signInResult.IdToken), GetTokenPrefix(signInResult.IdToken),
        engine::Utf16Length(signInResult.Nonce), OrEmptyMarker(signInResult.DisplayName), accepted);

    auto auth = std::make_shared<std::optional<ServiceResult<AuthResponseData>>>();
    GoogleAuthRequest request{signInResult.IdToken, signInResult.Nonce, signInResult.DisplayName, accepted};
    gameServerApi->AuthenticateWithGoogle(*this, std::move(request),
                                          [auth](ServiceResult<AuthResponseData> r) { *auth = std::move(r); });
    while (!auth->has_value()) co_await engine::NextFrame();
    const ServiceResult<AuthResponseData>& result = **auth;
    engine::Log::Info("GoogleSdkBootstrapFlow: /auth/google success={0} statusCode={1} error={2} rawBody={3}",
                      result.Success, result.StatusCode, OrEmptyMarker(result.ErrorMessage),
                      LogRedaction::SanitizeJson(result.RawBody));

    // A success without data holds no session to store, so it is handled as a failure below.
    if (result.Success && result.Data) {
        // The session is updated before it is saved, so what is stored is the new one.
        jwtSession->UpdateFromAuth(result.Data);
        jwtSession->Save();
        UpdateLoading(0.6f, CustomLanguageKey::GoogleLoginStatusSuccess);
        if (callback) callback(true);
        co_return;
    }
    const bool termsNotAccepted = IsTermsNotAccepted(&result);
    // Runs before the visibility test, since it may bring the sign-in screen into being.
    if (termsNotAccepted) HandleTermsNotAccepted(bundle);
    // During a silent sign-in no screen is visible, so the failure stays quiet.
    if (LoginGateway* gateway = GetLoginGateway(false); gateway && gateway->IsVisible())
        TopLayerView::FloatingText(termsNotAccepted ? CustomLanguageKey::GoogleLoginStatusPrompt
                                                    : CustomLanguageKey::GoogleLoginStatusFailed);
    if (callback) callback(false);
}

// Brings the local consent in line with the server's refusal. The next session check then finds
// the documents not accepted and goes to the sign-in screen instead of repeating a silent sign-in
// that would be refused again.
void GoogleSdkBootstrapFlow::HandleTermsNotAccepted(const LegalBundle& bundle) {
    engine::Log::Warning("GoogleSdkBootstrapFlow: server requires legal consent, resetting local consent state.");
    LoginLegalConsentStore::SetAccepted(bundle, false);
    // Follows the reset, so a screen that looks up the consent on receiving the bundle finds it
    // withdrawn.
    if (LoginGateway* gateway = GetLoginGateway(true)) gateway->SetLegalBundle(bundle);
}

}  // namespace Kelvado::OnlineSdk
