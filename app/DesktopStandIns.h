#pragma once
// The development stand-ins for the platform's services on a desktop development host: the
// sign-in plugin behind the Java bridge. Nothing in a build without them. Also the --offline
// configuration.

namespace engine {
class App;
}

namespace kelvado_app {

// After the platform services: registers the desktop sign-in plugin under the configured
// plugin class name. KELVADO_DEV_SIGNIN_FAULT ("cancel", "no_credential", "error") makes every
// sign-in fail that way; KELVADO_DEV_SIGNIN_DELAY sets the seconds before each answer.
void InstallDesktopStandIns(engine::App& app);

// --offline: the online configuration without its game server settings, so the start-up runs
// without a session and the game offers no online features.
void InstallOfflineConfiguration(engine::App& app);

}  // namespace kelvado_app
