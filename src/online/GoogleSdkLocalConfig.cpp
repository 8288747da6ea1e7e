/*
 * Turns the JSON config asset into a GoogleSdkLocalConfig and lays the environment overrides on
 * top. Both Load overloads end in Finish, which applies the overrides first and then checks the
 * resulting server URL, so an override is held to the same https rule as the asset. FromText alone
 * does neither step. A rejected URL stays in the object, which is why HasGameServerConfig tests it
 * again.
 */
#include "src/online/GoogleSdkLocalConfig.h"

#include <cstdlib>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "engine/util/Strings.h"
#include "src/online/ParseErrorText.h"

namespace Kelvado::OnlineSdk {
namespace {

void ApplyEnvironment(GoogleSdkLocalConfig& config) {
    // A variable set to an empty string counts as unset, so it can't blank out the asset's value.
    if (const char* url = std::getenv("KELVADO_GAME_SERVER_URL"); url && *url) config.gameServerBaseUrl = url;
    if (const char* ca = std::getenv("KELVADO_CA_BUNDLE"); ca && *ca) config.caBundlePath = ca;
}

GoogleSdkLocalConfig Finish(GoogleSdkLocalConfig config) {
    ApplyEnvironment(config);
    // An empty URL is not reported: it simply means that no server is configured.
    if (!config.gameServerBaseUrl.empty() && !IsSecureServerUrl(config.gameServerBaseUrl)) {
        // The value is left out of the line on purpose: configuration errors name the key only.
        engine::Log::Error("GoogleSdkLocalConfig: gameServerBaseUrl is not an https:// address; "
                           "the game server is treated as not configured.");
    }
    return config;
}

}  // namespace

bool IsSecureServerUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (!engine::StartsWithIgnoreCase(url, scheme)) return false;
    std::string_view rest = url.substr(scheme.size());
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty()) return false;
    // The bytes are read as unsigned so that those from 0x80 up don't turn negative and fail the
    // comparison with the space.
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

GoogleSdkLocalConfig GoogleSdkLocalConfig::FromText(std::string_view text) {
    auto parsed = engine::json::Parse<GoogleSdkLocalConfig>(text, engine::json::Profile::General);
    if (!parsed) {
        engine::Log::Error("GoogleSdkLocalConfig parse failed: " + ParseErrorText(parsed.error()));
        return {};
    }
    // A parse can succeed and still hold no config object, so this second check must come before
    // the double dereference.
    if (!*parsed) return {};
    return std::move(**parsed);
}

GoogleSdkLocalConfig GoogleSdkLocalConfig::Load(const engine::Resources& resources) {
    std::optional<std::string> text = resources.LoadText(ResourcePath);
    if (!text) return Finish({});
    return Finish(FromText(*text));
}

GoogleSdkLocalConfig GoogleSdkLocalConfig::Load() {
    engine::App* app = engine::App::TryCurrent();
    engine::Resources* resources = app ? app->GetService<engine::Resources>() : nullptr;
    // Finish still runs without an app or resource service, so the environment variables can
    // configure the server on their own.
    if (!resources) return Finish({});
    return Load(*resources);
}

bool GoogleSdkLocalConfig::HasGameServerConfig() const {
    return !gameServerBaseUrl.empty() && !appId.empty() && !appSecret.empty() && IsSecureServerUrl(gameServerBaseUrl);
}

std::string GoogleSdkLocalConfig::GetCloudSaveKey() const {
    engine::App* app = engine::App::TryCurrent();
    engine::Application* application = app ? app->GetService<engine::Application>() : nullptr;
    std::string identifier = application ? application->Identifier() : engine::Application::DefaultIdentifier;
    return identifier + "." + cloudSaveDataKey;
}

}  // namespace Kelvado::OnlineSdk
