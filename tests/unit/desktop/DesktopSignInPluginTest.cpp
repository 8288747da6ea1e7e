/*
 * Drives the desktop sign-in plugin through its public calls and checks the JSON answers it posts
 * to a Java message queue. A silent sign-in answers from the stored credential, while an
 * interactive one opens an account chooser in the scene, which the test then answers by picking,
 * naming a new account or cancelling. The answers come from a worker, so tests collect them
 * through a helper that waits for it and then drains the queue. The accounts live in a temporary
 * data directory, which lets a second plugin play a restart of the program. A fixed clock and a
 * known key make the issued tokens verifiable.
 */
#include "desktop/signin/DesktopSignInPlugin.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DesktopJavaClasses.h"
#include "server/devtokens/DevIdentityToken.h"
#include "tests/unit/engine/platform/TempDir.h"

namespace {

using kelvado::desktop::DesktopSignInPlugin;
using kelvado::desktop::DesktopSignInSettings;
using kelvado::desktop::DevAccountChooser;
using kelvado::desktop::SignInFault;

// The plugin gets this key through its settings and the tests verify with it, so both sides must
// use the same constant.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kClient = "dev-client.apps.local";
// The plugin's clock is pinned to this value, and tokens are checked at kNow + 10, so the result
// does not depend on when the test runs.
constexpr std::int64_t kNow = 1'800'000'000;

// The order of the members matters: the initialiser of plugin calls Make, which uses dir and
// queue, so both must be declared before it. Destruction runs in reverse, so the fixture lets go
// of the plugin before the directory and the app.
struct DesktopSignInTest : ::testing::Test {
    engine::App app;
    engine::testing::TempDir dir;
    std::shared_ptr<engine::JavaMessageQueue> queue = std::make_shared<engine::JavaMessageQueue>();
    std::shared_ptr<DesktopSignInPlugin> plugin = Make();

    // Each call builds a new plugin on the same queue and data directory, so what an earlier
    // plugin stored is still there. The reply delay is 0 to keep the tests fast.
    std::shared_ptr<DesktopSignInPlugin> Make(SignInFault fault = SignInFault::None) {
        DesktopSignInSettings settings;
        settings.identityKey = kKey;
        settings.replyDelaySeconds = 0;
        settings.fault = fault;
        return std::make_shared<DesktopSignInPlugin>(settings, queue, std::make_shared<engine::DataDirectory>(dir.Path()),
                                                     [] { return kNow; });
    }
    // The answers sent so far, as JSON, after the worker has sent them.
    std::vector<nlohmann::json> Answers() {
        // The wait must come first: the worker posts the answers, and draining the queue too early
        // would miss them.
        plugin->WaitUntilAnswered();
        std::vector<nlohmann::json> answers;
        // Taking the messages empties the queue, so each call returns only what was answered since
        // the one before.
        for (const engine::JavaMessage& message : queue->TakeAll()) {
            EXPECT_EQ(message.objectName, "Receiver");
            answers.push_back(nlohmann::json::parse(message.payload));
            // The name of the callback is stored beside the payload so that tests can tell sign-in
            // results from sign-out results.
            answers.back()["_method"] = message.methodName;
        }
        return answers;
    }
    void SignIn(bool silent, const std::string& nonce = "nonce-1") { plugin->SignIn("Receiver", kClient, nonce, silent); }
};

TEST_F(DesktopSignInTest, AFirstSilentSignInFindsNoCredential) {
    SignIn(true);
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["_method"], "OnGoogleSignInResult");
    EXPECT_FALSE(answers[0]["success"]);
    EXPECT_TRUE(answers[0]["noCredentialAvailable"]);
    // A silent sign-in that fails must not open any user interface.
    EXPECT_EQ(plugin->Chooser(), nullptr);
}

TEST_F(DesktopSignInTest, ANewAccountSignsInWithAVerifiableTokenThenSilentlyUntilTheCredentialIsCleared) {
    SignIn(false, "first-nonce");
    ASSERT_NE(plugin->Chooser(), nullptr);
    EXPECT_NE(engine::GameObject::Find("DevAccountChooser/Panel/UseAnotherAccount"), nullptr);
    EXPECT_NE(engine::GameObject::Find("DevAccountChooser/Panel/Cancel"), nullptr);
    plugin->Chooser()->UseAnotherAccount();
    // The blanks around the name are there on purpose: the account must be stored and reported as
    // "Ada".
    engine::GameObject::Find("DevAccountChooser/NamePanel/NameField")->GetComponent<engine::InputField>()->SetText("  Ada ");
    plugin->Chooser()->SubmitName();
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]["success"]);
    EXPECT_EQ(answers[0]["displayName"], "Ada");
    // The token has to verify against the client id and nonce that were passed to this very
    // sign-in call.
    auto verified = kelvado::devtokens::VerifyDevIdentityToken(answers[0]["idToken"].get<std::string>(), kKey,
                                                               {kClient, "first-nonce", kNow + 10});
    ASSERT_TRUE(verified.Ok());
    const std::string subject = verified.claims.subject;
    EXPECT_EQ(verified.claims.name, "Ada");

    SignIn(true, "second-nonce");
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]["success"]);
    // This token is checked with the nonce of the silent call, while the subject must be the one
    // from the first sign-in, since the game recognises a player by it.
    auto silent = kelvado::devtokens::VerifyDevIdentityToken(answers[0]["idToken"].get<std::string>(), kKey,
                                                             {kClient, "second-nonce", kNow + 10});
    EXPECT_EQ(silent.claims.subject, subject);  // stable per account

    // Clearing the credential posts an answer of its own. That makes two messages, the sign-out
    // result first and then the silent sign-in, which now fails.
    plugin->ClearCredentialState("Receiver");
    SignIn(true);
    answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["_method"], "OnGoogleSignOutResult");
    EXPECT_TRUE(answers[0]["success"]);
    EXPECT_FALSE(answers[1]["success"]);
}

TEST_F(DesktopSignInTest, KnownAccountsAreListedAfterARestartAndPickedBySubject) {
    SignIn(false);
    plugin->Chooser()->UseAnotherAccount();
    engine::GameObject::Find("DevAccountChooser/NamePanel/NameField")->GetComponent<engine::InputField>()->SetText("Bo");
    plugin->Chooser()->SubmitName();
    Answers();
    app.Step(0.02f);  // the chooser goes at the end of the frame

    // The step above removed the old chooser, so the lookup of Account0 further down can only find
    // a row of the new one.
    plugin = Make();  // a new run on the same data directory
    SignIn(true);
    EXPECT_TRUE(Answers()[0]["success"]);
    SignIn(false);
    engine::GameObject* row = engine::GameObject::Find("DevAccountChooser/Panel/Account0");
    ASSERT_NE(row, nullptr);
    plugin->Chooser()->Pick(0);
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["displayName"], "Bo");
    // Picking a listed account must reuse it and not store a second copy.
    EXPECT_EQ(plugin->Store().Accounts().size(), 1u);
}

// Two sign-in calls need exactly two answers. Opening the second chooser answers the first call as
// cancelled, and Cancel then answers only the second.
TEST_F(DesktopSignInTest, CancelAndAReplacedChooserAnswerCancelledOncePerCall) {
    SignIn(false);
    SignIn(false);  // the first chooser is answered as cancelled
    plugin->Chooser()->Cancel();
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    for (const auto& answer : answers) {
        EXPECT_FALSE(answer["success"]);
        EXPECT_TRUE(answer["userCancelled"]);
    }
}

TEST_F(DesktopSignInTest, ForcedFaultsAnswerEveryCallWithThatFailure) {
    struct Case {
        SignInFault fault;
        const char* flag;
    };
    // Each fault is answered at once, without a chooser. The plain error has no flag of its own to
    // check, so its case carries a null pointer and is judged by success and the message alone.
    for (const Case& c : {Case{SignInFault::Cancel, "userCancelled"}, Case{SignInFault::NoCredential, "noCredentialAvailable"},
                          Case{SignInFault::Error, nullptr}}) {
        plugin = Make(c.fault);
        SignIn(false);
        EXPECT_EQ(plugin->Chooser(), nullptr);
        auto answers = Answers();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0]["success"]);
        if (c.flag) {
            EXPECT_TRUE(answers[0][c.flag]);
        }
        EXPECT_FALSE(answers[0]["errorMessage"].get<std::string>().empty());
    }
}

TEST_F(DesktopSignInTest, UnknownMethodsOfTheRegisteredClassFailLikeThePlatform) {
    engine::DesktopJavaClasses classes;
    classes.Register(plugin->MakeJavaClass("com.example.Bridge"));
    classes.CallStatic("com.example.Bridge", "clearCredentialState", {engine::JavaCurrentActivity{}, std::string("Receiver")});
    // The sign-in call lacks everything after the activity, so it must throw as a failed Java call
    // would. The single answer counted below belongs to the earlier clear call, so the failed one
    // posts nothing.
    EXPECT_THROW(classes.CallStatic("com.example.Bridge", "signIn", {engine::JavaCurrentActivity{}}), engine::JavaException);
    EXPECT_EQ(Answers().size(), 1u);
}

TEST_F(DesktopSignInTest, TheKeyboardMovesThroughTheRowsPicksAndCancels) {
    // The newest account is listed first and starts out selected, so the order of these two calls
    // decides that one press of Down leads to "Old".
    plugin->Store().Add("Old");
    plugin->Store().Add("New");
    engine::Input& input = engine::Input::For(app);
    SignIn(false);
    input.InjectKey(engine::KeyCode::Down);  // from the newest account to the older one
    // Each injected key needs a frame to be handled before the next one is sent.
    app.Step(0.02f);
    input.InjectKey(engine::KeyCode::Return);
    app.Step(0.02f);
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["displayName"], "Old");
    // This frame removes the answered chooser, so that the Back key below acts on the new one.
    app.Step(0.02f);

    SignIn(false);
    input.InjectKey(engine::KeyCode::Back);
    app.Step(0.02f);
    answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0]["userCancelled"]);
}

TEST(DesktopSignInSettings, ReadsTheAssetAndIgnoresNonsense) {
    // A negative delay is raised to 0, and a text that is not JSON gives default settings with an
    // empty key instead of an error.
    auto settings = DesktopSignInSettings::FromText(R"({"identityKey":"k","replyDelaySeconds":-3})");
    EXPECT_EQ(settings.identityKey, "k");
    EXPECT_EQ(settings.replyDelaySeconds, 0);
    EXPECT_TRUE(DesktopSignInSettings::FromText("not json").identityKey.empty());
}

}  // namespace
