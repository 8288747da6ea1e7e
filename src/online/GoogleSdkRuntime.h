#pragma once
// The static facade through which the game side (shop, settings, gift codes, coins, lives,
// boosters, skins) reaches the one running online bootstrap flow without holding it. Every
// call does nothing while no flow is registered or after the registered one was destroyed;
// in particular no callback runs then. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "src/online/IGoogleSdkBootstrapFlow.h"

namespace Kelvado::OnlineSdk {

class GoogleSdkRuntime {
public:
    // The registered flow, or null (also once it has been destroyed).
    static IGoogleSdkBootstrapFlow* BootstrapFlow();
    static void SetBootstrapFlow(IGoogleSdkBootstrapFlow* flow);
    static void Register(IGoogleSdkBootstrapFlow& flow);
    // Clears the registration only if it is `flow`.
    static void Unregister(IGoogleSdkBootstrapFlow& flow);

    static bool CanUseOnlineFeatures();
    // True when an online flow is registered, so the player can sign in, out or switch
    // accounts; a build that runs offline has none.
    static bool CanSignIn();
    static bool CanUsePayments();
    static bool IsBootstrapCompleted();
    // Only on a development host, and only while real payments are unavailable.
    static bool UseLegacyEditorPurchase();

    static std::string GetLocalizedPrice(const RechargeProductDefinition* definition, const std::string& fallbackPrice);
    static void StartPurchase(const RechargeProductDefinition* definition, std::function<void()> legacyGrantAction);
    static void Redeem(std::string code, OnlineResultCallback callback);
    static void RedeemDetailed(std::string code, ServiceCallback<RedeemResponseData> callback);
    static void SignOut(OnlineResultCallback callback);
    static void SwitchAccount(OnlineResultCallback callback);

    static void MarkCloudSaveDirty(std::string reason);
    static void SaveCloudSaveNow(std::string reason);
    // Nests: true raises the depth, false lowers it (never below 0); while above 0 the two
    // calls above are ignored.
    static void SuppressCloudSaveNotifications(bool suppress);
    static std::int32_t SuppressDirtyDepth();

private:
    static engine::Ref<IGoogleSdkBootstrapFlow>& Registered();
    static std::int32_t& Depth();
};

}  // namespace Kelvado::OnlineSdk
