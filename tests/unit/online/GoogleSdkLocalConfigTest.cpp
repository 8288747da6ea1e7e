#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Value.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "src/online/GoogleSdkLocalConfig.h"

using Kelvado::OnlineSdk::GoogleSdkLocalConfig;

namespace {

void ExpectDefaults(const GoogleSdkLocalConfig& c) {
    EXPECT_EQ(c.gameServerBaseUrl, "");
    EXPECT_EQ(c.appSecret, "");
    EXPECT_EQ(c.timeoutSeconds, 30);
    EXPECT_EQ(c.cloudSaveDataKey, "player_data");
    EXPECT_EQ(c.editorFakeDisplayName, "Editor Player");
    EXPECT_FALSE(c.allowLoginWhenNoLegalDocument);
    EXPECT_TRUE(c.requireAgreementCheckbox);
    EXPECT_EQ(c.googleCredentialBridgeClassName, Kelvado::OnlineSdk::kDefaultCredentialBridgeClassName);
    EXPECT_FALSE(c.HasGameServerConfig());
    EXPECT_FALSE(c.HasGoogleClientConfig());
}

// A resource folder of its own, removed afterwards.
struct ResourceFolder {
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("kelvado-online-config-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ResourceFolder() { std::filesystem::create_directories(root / "Config"); }
    ~ResourceFolder() { std::filesystem::remove_all(root); }
    void Write(const std::string& text) { std::ofstream(root / "Config/GoogleSdkLocalConfig.json") << text; }
};

}  // namespace

TEST(GoogleSdkLocalConfig, MissingMembersKeepDefaultsAndNamesMatchIgnoringCase) {
    auto c = GoogleSdkLocalConfig::FromText(
        R"({"GAMESERVERBASEURL":"https://a.test","appId":"app","requireAgreementCheckbox":false,"unknown":[1,2]})");
    EXPECT_EQ(c.gameServerBaseUrl, "https://a.test");
    EXPECT_EQ(c.appId, "app");
    EXPECT_FALSE(c.requireAgreementCheckbox);
    EXPECT_FALSE(c.allowLoginWhenNoLegalDocument);
    EXPECT_EQ(c.timeoutSeconds, 30);
    // Without the secret there is no game server configuration.
    EXPECT_FALSE(c.HasGameServerConfig());
}

TEST(GoogleSdkLocalConfig, UnreadableTextLogsTheReasonAndGivesDefaults) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"not json", "parse error"},
        {R"({"timeoutSeconds":"30"})", "timeoutSeconds"},
        {R"({"requireAgreementCheckbox":1})", "requireAgreementCheckbox"},
        {"[]", "expected an object"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        ExpectDefaults(GoogleSdkLocalConfig::FromText(c.text));
        auto errors = log.Messages(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].rfind("GoogleSdkLocalConfig parse failed: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
}

TEST(GoogleSdkLocalConfig, NullAndEmptyTextGiveDefaultsSilently) {
    for (const char* text : {"null", "", "  \n"}) {
        engine::LogCapture log;
        ExpectDefaults(GoogleSdkLocalConfig::FromText(text));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << text;
    }
}

TEST(GoogleSdkLocalConfig, ParseErrorNeverQuotesTheText) {
    engine::LogCapture log;
    GoogleSdkLocalConfig::FromText(R"({"appSecret":"topsecretvalue)");
    EXPECT_TRUE(log.Contains("GoogleSdkLocalConfig parse failed: "));
    EXPECT_FALSE(log.Contains("topsecret"));
}

TEST(GoogleSdkLocalConfig, GameServerNeedsAnHttpsUrlAppIdAndSecret) {
    GoogleSdkLocalConfig c;
    c.appId = "app";
    c.appSecret = "secret";
    struct Case {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://game.example.test", true},
        {"HTTPS://game.example.test/api/", true},
        {"https://127.0.0.1:8443", true},
        {"http://game.example.test", false},
        {"http://127.0.0.1:8443", false},
        {"ftp://game.example.test", false},
        {"https://", false},
        {"https:///path", false},
        {"https://game example", false},
        {"game.example.test", false},
        {"", false},
    };
    for (const auto& item : cases) {
        c.gameServerBaseUrl = item.url;
        EXPECT_EQ(c.HasGameServerConfig(), item.accepted) << item.url;
    }
    c.gameServerBaseUrl = "https://game.example.test";
    c.appId.clear();
    EXPECT_FALSE(c.HasGameServerConfig());
}

TEST(GoogleSdkLocalConfig, LoadLogsAnInsecureUrlWithoutPrintingIt) {
    ResourceFolder folder;
    folder.Write(R"({"gameServerBaseUrl":"http://plain.example.test","appId":"a","appSecret":"s"})");
    engine::LogCapture log;
    auto c = GoogleSdkLocalConfig::Load(engine::Resources(folder.root.string()));
    EXPECT_FALSE(c.HasGameServerConfig());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "gameServerBaseUrl is not an https:// address"));
    EXPECT_FALSE(log.Contains("plain.example.test"));
}

TEST(GoogleSdkLocalConfig, MissingAssetGivesDefaultsWithoutLogging) {
    ResourceFolder folder;
    engine::LogCapture log;
    ExpectDefaults(GoogleSdkLocalConfig::Load(engine::Resources(folder.root.string())));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(GoogleSdkLocalConfig, EnvironmentReplacesServerUrlAndCaBundle) {
    ResourceFolder folder;
    folder.Write(R"({"gameServerBaseUrl":"https://asset.test","appId":"a","appSecret":"s"})");
    ::setenv("KELVADO_GAME_SERVER_URL", "https://127.0.0.1:40123", 1);
    ::setenv("KELVADO_CA_BUNDLE", "/tmp/dev-ca.pem", 1);
    auto c = GoogleSdkLocalConfig::Load(engine::Resources(folder.root.string()));
    ::unsetenv("KELVADO_GAME_SERVER_URL");
    ::unsetenv("KELVADO_CA_BUNDLE");
    EXPECT_EQ(c.gameServerBaseUrl, "https://127.0.0.1:40123");
    EXPECT_EQ(c.caBundlePath, "/tmp/dev-ca.pem");
}

TEST(GoogleSdkLocalConfig, CloudSaveKeyIsTheApplicationIdentifierAndTheDataKey) {
    GoogleSdkLocalConfig c;
    EXPECT_EQ(c.GetCloudSaveKey(), std::string(engine::Application::DefaultIdentifier) + ".player_data");
    engine::App app;
    auto application = std::make_shared<engine::Application>();
    application->SetIdentifier("com.example.other");
    app.SetService(application);
    c.cloudSaveDataKey = "slot2";
    EXPECT_EQ(c.GetCloudSaveKey(), "com.example.other.slot2");
}

// The built asset carries the deployment values; the committed one carries no secret.
TEST(GoogleSdkLocalConfig, BuiltAssetHasTheDeploymentSecretInjected) {
    std::ifstream deployFile(KELVADO_DEPLOY_CONFIG);
    std::string deployText((std::istreambuf_iterator<char>(deployFile)), std::istreambuf_iterator<char>());
    auto deploy = engine::json::ParseValue(deployText);
    ASSERT_TRUE(deploy && *deploy);

    auto built = GoogleSdkLocalConfig::Load(engine::Resources(KELVADO_RESOURCES_DIR));
    EXPECT_EQ(built.appSecret, (*deploy)->value("appSecret", ""));
    EXPECT_EQ(built.appId, (*deploy)->value("appId", ""));
    EXPECT_EQ(built.googleWebClientId, (*deploy)->value("webClientId", ""));
    EXPECT_TRUE(built.HasGameServerConfig());

    auto committed = GoogleSdkLocalConfig::Load(engine::Resources(std::string(KELVADO_SOURCE_DIR) + "/assets/Resources"));
    EXPECT_EQ(committed.appSecret, "");
    EXPECT_FALSE(committed.HasGameServerConfig());
}
