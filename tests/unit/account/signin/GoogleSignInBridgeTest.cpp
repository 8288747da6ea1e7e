#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/core/Log.h"
#if KELVADO_DEV_HOST
#include "src/account/EditorSignInStub.h"
#endif
#include "src/account/GoogleIdSignInBridge.h"
#include "src/account/GoogleLoginProvider.h"
#include "src/online/GoogleSdkLocalConfig.h"
#include "tests/unit/account/signin/SignInTestSupport.h"

namespace {

using Kelvado::OnlineSdk::GoogleIdSignInBridge;
using Kelvado::OnlineSdk::GoogleLoginProvider;
using Kelvado::OnlineSdk::GoogleSdkLocalConfig;
using Kelvado::OnlineSdk::PlatformSignInResult;
using Kelvado::OnlineSdk::PlatformSignOutResult;

constexpr const char* kPluginClass = "com.example.signin.Plugin";
constexpr const char* kToken = "eyJhbGciOiJIUzI1NiJ9.secret-claims.signature";

std::shared_ptr<GoogleSdkLocalConfig> ConfigWith(std::string webClientId, std::string className = kPluginClass) {
    auto config = std::make_shared<GoogleSdkLocalConfig>();
    config->googleWebClientId = std::move(webClientId);
    config->googleCredentialBridgeClassName = std::move(className);
    return config;
}

struct GoogleSignInTest : account_test::BridgeFixture {
    account_test::ScriptedPlugin plugin{*classes, *java, kPluginClass};
    std::vector<PlatformSignInResult> results;
    Kelvado::OnlineSdk::SignInCallback Record() {
        return [this](PlatformSignInResult r) { results.push_back(std::move(r)); };
    }
};

TEST(GoogleIdSignInBridgeNonce, IsFreshUrlSafeAndThirtyTwoCharacters) {
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        std::string nonce = GoogleIdSignInBridge::GenerateNonce();
        EXPECT_EQ(nonce.size(), 32u);
        EXPECT_EQ(nonce.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << nonce;
        seen.insert(nonce);
    }
    EXPECT_EQ(seen.size(), 8u);
}

TEST(GoogleIdSignInBridgeMask, KeepsAPrefixOfLongValues) {
    struct Case {
        std::string value;
        int keep;
        std::string masked;
    };
    for (const Case& c : std::vector<Case>{{"", 12, "<empty>"},
                                           {"abc", 12, "abc"},
                                           {"123456789012", 12, "123456789012"},
                                           {"1234567890123", 12, "123456789012..."},
                                           {"ab\xF0\x9F\x98\x80z", 3, "ab..."}})  // never half a pair
        EXPECT_EQ(GoogleIdSignInBridge::MaskValue(c.value, c.keep), c.masked) << c.value;
}

TEST_F(GoogleSignInTest, ASignInCallsThePluginAndCarriesItsAnswerWithTheNonce) {
    engine::LogCapture log;
    GoogleLoginProvider provider(ConfigWith("1234567890-web.apps.example"));
    provider.SignInInteractively(nullptr, Record());
    ASSERT_EQ(plugin.calls.size(), 1u);
    const account_test::PluginCall& call = plugin.calls[0];
    EXPECT_EQ(call.method, "signIn");
    EXPECT_EQ(call.Text(1), "GoogleIdSignInBridge");
    EXPECT_EQ(call.Text(2), "1234567890-web.apps.example");
    const std::string nonce = call.Text(3);
    EXPECT_FALSE(std::get<bool>(call.arguments[4]));
    EXPECT_TRUE(log.Contains("GoogleIdSignInBridge: BeginSignIn silent=False webClientId=1234567890-w... nonceLength=32"));

    plugin.AnswerSignIn(std::string(R"({"Success":true,"idToken":")") + kToken + R"(","displayName":"Ada"})");
    EXPECT_TRUE(results.empty());  // answers come on a later frame
    Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].Success);
    EXPECT_EQ(results[0].IdToken, kToken);
    EXPECT_EQ(results[0].DisplayName, "Ada");
    EXPECT_EQ(results[0].Nonce, nonce);
    EXPECT_TRUE(log.Contains("OnGoogleSignInResult success=True userCancelled=False noCredentialAvailable=False "
                             "tokenLength=44 displayName=Ada error=<empty>"));
    EXPECT_FALSE(log.Contains("secret-claims"));
}

TEST_F(GoogleSignInTest, SilentSignInAsksThePluginForNoInteraction) {
    GoogleLoginProvider provider(ConfigWith("client"));
    provider.TrySilentSignIn(nullptr, Record());
    ASSERT_EQ(plugin.calls.size(), 1u);
    EXPECT_TRUE(std::get<bool>(plugin.calls[0].arguments[4]));
    plugin.AnswerSignIn(R"({"success":false,"noCredentialAvailable":true,"errorMessage":"no authorised account"})");
    Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].NoCredentialAvailable);
    EXPECT_EQ(results[0].ErrorMessage, "no authorised account");
}

TEST_F(GoogleSignInTest, WithoutAWebClientIdNothingIsCalled) {
    GoogleLoginProvider provider(ConfigWith(""));
    EXPECT_FALSE(provider.IsAvailable());
    provider.SignInInteractively(nullptr, Record());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].ErrorMessage, "Google Web Client ID is not configured.");
    EXPECT_TRUE(plugin.calls.empty());
}

TEST_F(GoogleSignInTest, UnreadablePayloadsFailTheSignIn) {
    GoogleLoginProvider provider(ConfigWith("client"));
    for (const char* payload : {"null", "{not json", "", "[1,2]"}) {
        results.clear();
        provider.SignInInteractively(nullptr, Record());
        plugin.AnswerSignIn(payload);
        Step();
        ASSERT_EQ(results.size(), 1u) << payload;
        EXPECT_FALSE(results[0].Success);
        EXPECT_EQ(results[0].ErrorMessage, "Google sign-in returned an invalid payload.") << payload;
    }
}

TEST_F(GoogleSignInTest, AnAnswerThatArrivesTwiceCompletesOnce) {
    engine::LogCapture log;
    GoogleLoginProvider provider(ConfigWith("client"));
    provider.SignInInteractively(nullptr, Record());
    plugin.AnswerSignIn(R"({"success":true,"idToken":"t"})");
    plugin.AnswerSignIn(R"({"success":true,"idToken":"t"})");
    Step(2);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GoogleSignInTest, AMissingPluginClassFailsAtOnceWithTheExceptionsMessage) {
    GoogleLoginProvider provider(ConfigWith("client", "com.example.Absent"));
    provider.SignInInteractively(nullptr, Record());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].ErrorMessage, "java.lang.ClassNotFoundException: com.example.Absent");
}

TEST_F(GoogleSignInTest, AnEmptyClassNameCallsTheDefaultPluginClass) {
    account_test::ScriptedPlugin defaultPlugin{*classes, *java, GoogleIdSignInBridge::DefaultNativeClassName};
    GoogleLoginProvider provider(ConfigWith("client", ""));
    provider.SignInInteractively(nullptr, Record());
    EXPECT_TRUE(plugin.calls.empty());
    ASSERT_EQ(defaultPlugin.calls.size(), 1u);
    EXPECT_EQ(defaultPlugin.calls[0].className, GoogleIdSignInBridge::DefaultNativeClassName);
}

TEST_F(GoogleSignInTest, SignOutClearsTheCredentialAndReadsItsAnswer) {
    GoogleLoginProvider provider(ConfigWith("client"));
    std::vector<PlatformSignOutResult> outs;
    auto record = [&](PlatformSignOutResult r) { outs.push_back(r); };
    provider.SignOut(nullptr, record);
    ASSERT_EQ(plugin.calls.size(), 1u);
    EXPECT_EQ(plugin.calls[0].method, "clearCredentialState");
    plugin.AnswerSignOut(R"({"success":true})");
    Step();
    provider.SignOut(nullptr, record);
    plugin.AnswerSignOut("null");
    Step();
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_TRUE(outs[0].Success);
    EXPECT_FALSE(outs[1].Success);
    EXPECT_EQ(outs[1].ErrorMessage, "Google sign-out returned an invalid payload.");
}

#if KELVADO_DEV_HOST
TEST(EditorSignInStub, AnswersWithTheFakeTokenOrNoCredential) {
    auto config = ConfigWith("client");
    Kelvado::OnlineSdk::EditorSignInStub stub(config);
    PlatformSignInResult none = stub.BuildSignInResult();
    EXPECT_FALSE(none.Success);
    EXPECT_TRUE(none.NoCredentialAvailable);
    EXPECT_EQ(none.ErrorMessage, "Editor fake id token is not configured.");
    config->editorFakeIdToken = "fake";
    std::optional<PlatformSignInResult> got;
    stub.TrySilentSignIn(nullptr, [&](PlatformSignInResult r) { got = r; });
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->Success);
    EXPECT_EQ(got->IdToken, "fake");
    EXPECT_EQ(got->Nonce, "editor-nonce");
    EXPECT_EQ(got->DisplayName, "Editor Player");
}
#endif

}  // namespace
