#pragma once
// What the bootstrap flow builds for itself unless the App carries replacements: the online
// configuration, the sign-in provider, the store's billing and the transport. Tests register scripted ones; the
// game's --offline option registers a configuration without game server settings. Read once,
// when the flow initialises.

#include <functional>
#include <memory>

#include "src/account/ILoginProvider.h"
#include "src/commerce/PlatformBilling.h"
#include "src/online/GoogleSdkLocalConfig.h"
#include "src/online/INetworkClient.h"

namespace Kelvado::OnlineSdk {

struct OnlineBootstrapOverrides {
    std::shared_ptr<GoogleSdkLocalConfig> config;  // instead of the packaged asset
    std::function<std::unique_ptr<ILoginProvider>(std::shared_ptr<const GoogleSdkLocalConfig>)> makeLoginProvider;
    std::shared_ptr<INetworkClient> networkClient;
    std::function<std::shared_ptr<IPlatformBilling>(std::shared_ptr<const GoogleSdkLocalConfig>)> makeBilling;
};

}  // namespace Kelvado::OnlineSdk
