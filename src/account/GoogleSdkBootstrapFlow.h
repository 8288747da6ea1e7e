#pragma once
// The spine of the online layer: one component, kept across scene loads, that owns and wires
// the online services, runs the start-up sequence behind the loading view (legal documents,
// consent, Google sign-in, the game server session, billing, the first cloud sync, purchase
// recovery), keeps the session alive for later callers (EnsureJwtSessionReadyRoutine), and
// handles sign-out and account switch by restarting at the start scene. Main thread only;
// every wait polls once per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "src/account/ILoginProvider.h"
#include "src/online/IGoogleSdkBootstrapFlow.h"
#include "src/online/LoginLegalRecords.h"

namespace Kelvado::OnlineSdk {

class GameServerApi;
class GoogleSdkLocalConfig;
class ILegalLocaleProvider;
class IPlatformBilling;
class JwtSession;
class LoginGateway;

using LegalBundle = std::optional<LoginLegalBundleResponseData>;

// Where the start-up stands, for the state dump and the settings.
enum class BootstrapState { Created, Running, WaitingForPlayer, Blocked, Completed };
const char* ToString(BootstrapState state);

class GoogleSdkBootstrapFlow final : public IGoogleSdkBootstrapFlow {
public:
    static constexpr std::int64_t JwtRefreshWindowSeconds = 3600;

    static GoogleSdkBootstrapFlow& EnsureInstance();
    static GoogleSdkBootstrapFlow* Instance() { return instance.Get(); }

    // Runs `onCompleted` once the start-up sequence has completed (at once when it has). Every
    // callback added before completion runs exactly once, in the order added.
    void BeginBootstrap(std::function<void()> onCompleted);
    bool CanUseOnlineFeatures() const;
    bool CanUsePayments() const;
    bool IsBootstrapCompleted() const override { return bootstrapCompleted; }
    BootstrapState State() const;
    void SignOut(OnlineResultCallback callback);
    void SwitchAccount(OnlineResultCallback callback);

    // The session check. Answers true when a usable server session exists afterwards.
    engine::Routine EnsureJwtSessionReadyRoutine(bool allowInteractive, std::function<void(bool)> callback,
                                                 bool requireFreshGoogleAuth);

    LoginGateway* GetLoginGateway(bool ensureInstance);
    std::string GetLegalLocale() const;

    // The configured text of the key, or "" when the key has none (so a gap is recognisable).
    static std::string GetLocalizedText(std::string_view key);
    static std::string GetLocalizedTextOrFallback(std::string_view key, std::string_view fallback);
    static std::string BuildLocalizedMessage(std::string_view key, std::string_view fallback);
    static std::string GetLocalizedStatusText(const std::string& preferred, const std::string& fallback);
    // For logs: "<empty>", the first 16 characters and "...", or a short token itself.
    static std::string GetTokenPrefix(std::string_view token);
    static bool IsTermsNotAccepted(const ServiceResult<AuthResponseData>* authResult);
    static bool IsUnrecoverableSignInFailure(const PlatformSignInResult* signInResult);

    // IGoogleSdkBootstrapFlow
    const JwtSession* GetJwtSession() const override { return jwtSession.get(); }
    bool HasBillingService() const override { return billing != nullptr; }
    std::string GetLocalizedPrice(const RechargeProductDefinition* definition) override;
    void StartPurchase(const RechargeProductDefinition* definition, std::function<void()> legacyGrantAction) override;
    engine::Routine RedeemRoutine(std::string code, OnlineResultCallback callback) override;
    engine::Routine RedeemDetailedRoutine(std::string code, ServiceCallback<RedeemResponseData> callback) override;
    engine::Routine SignOutRoutine(OnlineResultCallback callback) override;
    engine::Routine SwitchAccountRoutine(OnlineResultCallback callback) override;
    void MarkCloudSaveDirty(std::string reason) override;
    void SaveCloudSaveNow(std::string reason) override;

    // Read-only views for tests and the state dump.
    const GoogleSdkLocalConfig* Config() const { return config.get(); }
    bool IsAuthFlowRunning() const { return authFlowRunning; }
    const std::string& BootstrapFatalMessage() const { return bootstrapFatalMessage; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    friend struct AuthFlowGuard;

    void InitializeOnce();
    bool HasOnlineConfig() const;
    static void UpdateLoading(float progress, std::string_view statusKey);
    void StartBootstrapRoutine();
    engine::Routine BootstrapRoutine();
    engine::Routine LoadLoginLegalBundle(ServiceCallback<LoginLegalBundleResponseData> callback);
    engine::Routine TrySilentGoogleAuth(LegalBundle bundle, std::function<void(bool)> callback);
    engine::Routine WaitForInteractiveGoogleAuth(std::function<void(bool)> callback, LegalBundle bundle,
                                                 std::string legalStatusMessage);
    engine::Routine InteractiveGoogleAuthAttempt(LegalBundle bundle, std::function<void(bool)> callback);
    engine::Routine AuthenticateWithGameServer(PlatformSignInResult signInResult, LegalBundle bundle,
                                               std::function<void(bool)> callback);
    void HandleTermsNotAccepted(const LegalBundle& bundle);
    void ShowBlockingLoadingError(std::string message);
    void RetryBootstrapFromLoadingError();
    engine::Routine AccountResetRoutine(OnlineResultCallback callback, const char* what);
    void ResetRuntimeStateForReauth();
    void RestartToStartScene();

    static engine::Ref<GoogleSdkBootstrapFlow> instance;

    std::shared_ptr<GoogleSdkLocalConfig> config;
    std::shared_ptr<JwtSession> jwtSession;
    std::unique_ptr<GameServerApi> gameServerApi;
    std::unique_ptr<ILoginProvider> loginProvider;
    // The store's billing, initialised by the start-up with the catalog's products.
    std::shared_ptr<IPlatformBilling> billing;
    std::unique_ptr<ILegalLocaleProvider> legalLocaleProvider;
    engine::Ref<LoginGateway> loginGateway;

    bool initialized = false;
    bool bootstrapStarted = false;
    bool bootstrapCompleted = false;
    bool authFlowRunning = false;
    bool purchaseFlowRunning = false;
    bool interactiveAuthFatal = false;
    bool blocked = false;  // the blocking error is showing
    std::vector<std::function<void()>> pendingBootstrapCompleted;
    std::string bootstrapFatalMessage;
    engine::Coroutine bootstrapRoutine;
};

}  // namespace Kelvado::OnlineSdk
