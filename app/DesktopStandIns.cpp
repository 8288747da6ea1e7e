/*
 * Prepares what the online start-up will find on the app: either a desktop sign-in plugin, set up
 * from loaded settings and environment variables, or a configuration override without a game
 * server address. Both functions look up engine::Resources on the app, so that service has to be
 * registered before they are called.
 */
#include "app/DesktopStandIns.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/App.h"
#include "engine/platform/Resources.h"
#include "src/account/OnlineBootstrapOverrides.h"
#include "src/online/GoogleSdkLocalConfig.h"

#if KELVADO_DEV_HOST
#include "desktop/signin/DesktopSignInPlugin.h"
#endif

namespace kelvado_app {

void InstallDesktopStandIns([[maybe_unused]] engine::App& app) {
#if KELVADO_DEV_HOST
    const engine::Resources* resources = app.GetService<engine::Resources>();
    if (!resources) return;
    const Kelvado::OnlineSdk::GoogleSdkLocalConfig config = Kelvado::OnlineSdk::GoogleSdkLocalConfig::Load(*resources);
    kelvado::desktop::DesktopSignInSettings settings = kelvado::desktop::DesktopSignInSettings::Load(*resources);
    // The environment overrides the loaded settings, and a variable that is not set leaves the
    // loaded value in place.
    if (const char* fault = std::getenv("KELVADO_DEV_SIGNIN_FAULT")) settings.fault = kelvado::desktop::ParseSignInFault(fault);
    // Headless runs with a fixed frame time pass game time much faster than real time.
    if (const char* delay = std::getenv("KELVADO_DEV_SIGNIN_DELAY")) settings.replyDelaySeconds = std::max(0.0, std::atof(delay));
    const std::string className = config.googleCredentialBridgeClassName.empty()
                                      ? std::string(Kelvado::OnlineSdk::kDefaultCredentialBridgeClassName)
                                      : config.googleCredentialBridgeClassName;
    kelvado::desktop::InstallDesktopSignIn(app, className, std::move(settings));
#endif
}

void InstallOfflineConfiguration(engine::App& app) {
    const engine::Resources* resources = app.GetService<engine::Resources>();
    // Without resources a default configuration is used, so the override is installed in either
    // case.
    auto config = std::make_shared<Kelvado::OnlineSdk::GoogleSdkLocalConfig>(
        resources ? Kelvado::OnlineSdk::GoogleSdkLocalConfig::Load(*resources) : Kelvado::OnlineSdk::GoogleSdkLocalConfig());
    // Only the address is emptied; the other loaded values go into the override unchanged.
    config->gameServerBaseUrl.clear();
    auto overrides = std::make_shared<Kelvado::OnlineSdk::OnlineBootstrapOverrides>();
    overrides->config = std::move(config);
    app.SetService(overrides);
}

}  // namespace kelvado_app
