#pragma once
// The client configuration of the online layer: where the game server is, the application id
// and signing secret, the request time-out, the Google client ids and the legal-consent policy.
// It ships as the text asset "Config/GoogleSdkLocalConfig"; the build fills in the deployment
// values (the secret has no default anywhere in the code).

#include <string>
#include <string_view>

#include "engine/json/Record.h"

namespace engine {
class Resources;
}

namespace Kelvado::OnlineSdk {

// The plugin class that performs Google sign-in on Android, fully qualified.
inline constexpr std::string_view kDefaultCredentialBridgeClassName = "com.kelvado.puzzle.signin.GoogleCredentialBridge";

class GoogleSdkLocalConfig {
public:
    static constexpr std::string_view ResourcePath = "Config/GoogleSdkLocalConfig";

    std::string gameServerBaseUrl;
    std::string appId;
    std::string appSecret;
    int timeoutSeconds = 30;
    std::string cloudSaveDataKey = "player_data";
    std::string googleProjectId;
    std::string googleWebClientId;
    std::string googleAndroidClientId;
    std::string uploadKeySha1;
    std::string appSigningSha1;
    bool editorUseLegacyPurchase = false;
    std::string editorFakeIdToken;
    std::string editorFakeDisplayName = "Editor Player";
    bool allowLoginWhenNoLegalDocument = false;
    bool requireAgreementCheckbox = true;
    std::string googleCredentialBridgeClassName = std::string(kDefaultCredentialBridgeClassName);
    // PEM file of the certificate authorities trusted for the game server instead of the
    // system's (a development server's self-signed certificate); empty = the system store.
    std::string caBundlePath;

    // Reads the asset through the app's resource service (defaults when there is none). The
    // environment variables KELVADO_GAME_SERVER_URL and KELVADO_CA_BUNDLE, when set, replace
    // gameServerBaseUrl and caBundlePath (development runs against a server on any port).
    static GoogleSdkLocalConfig Load();
    static GoogleSdkLocalConfig Load(const engine::Resources& resources);
    // Parses the asset text; a parse failure is logged and gives the defaults.
    static GoogleSdkLocalConfig FromText(std::string_view text);

    // Server URL, application id and secret are set, and the URL is an https:// address:
    // requests never go out in the clear, in any build.
    bool HasGameServerConfig() const;
    bool HasGoogleClientConfig() const { return !googleWebClientId.empty(); }
    // "<application identifier>.<cloudSaveDataKey>".
    std::string GetCloudSaveKey() const;

    KELVADO_JSON_MEMBERS(GoogleSdkLocalConfig, JSON_FIELD(gameServerBaseUrl), JSON_FIELD(appId), JSON_FIELD(appSecret),
                         JSON_FIELD(timeoutSeconds), JSON_FIELD(cloudSaveDataKey), JSON_FIELD(googleProjectId),
                         JSON_FIELD(googleWebClientId), JSON_FIELD(googleAndroidClientId), JSON_FIELD(uploadKeySha1),
                         JSON_FIELD(appSigningSha1), JSON_FIELD(editorUseLegacyPurchase),
                         JSON_FIELD(editorFakeIdToken), JSON_FIELD(editorFakeDisplayName),
                         JSON_FIELD(allowLoginWhenNoLegalDocument), JSON_FIELD(requireAgreementCheckbox),
                         JSON_FIELD(googleCredentialBridgeClassName), JSON_FIELD(caBundlePath));
};

// An absolute https:// URL with a host: the only kind of game-server address accepted.
bool IsSecureServerUrl(std::string_view url);

}  // namespace Kelvado::OnlineSdk
