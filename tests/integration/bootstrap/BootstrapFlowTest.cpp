// The online start-up flow stepped frame by frame against an in-process game server on a
// loopback port, with a scripted sign-in provider that answers as the platform's plugin would.

#include <gtest/gtest.h>

#include <deque>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/UiBuild.h"
#include "server/devtokens/Crypto.h"
#include "src/account/GoogleSdkBootstrapFlow.h"
#include "src/account/LoadingView.h"
#include "src/account/LoginGateway.h"
#include "src/account/LoginLegalConsentStore.h"
#include "src/account/OnlineBootstrapOverrides.h"
#include "src/account/TopLayerView.h"
#include "src/account/ViewManager.h"
#include "src/commerce/PlatformBilling.h"
#include "src/commerce/RechargeProductCatalog.h"
#include "src/online/GoogleSdkRuntime.h"
#include "src/online/JwtSession.h"
#include "src/scenes/LoadingViewTemplate.h"
#include "src/scenes/LoginGatewayViewTemplate.h"
#include "tests/e2e/server/ServerTestSupport.h"

namespace {

using namespace Kelvado::OnlineSdk;
namespace srvtest = kelvado::server::testing;

// Drives the online start-up flow from a test: the fixture builds an app, a game server reached
// over HTTPS and a config pointing at it, and hands the flow its sign-in provider through
// OnlineBootstrapOverrides. A test sets the stored consent and queues answers on the provider,
// begins the flow, then steps frames until a state, a screen or a callback appears. The provider
// turns a queued answer into a result posted back to the app, so the flow sees it arrive
// asynchronously. Flow() has to run before answers are queued, because the provider is made when
// the flow is.
enum class Answer { Succeed, Cancel, NoCredential, Fail };

// Answers each sign-in from its script (one frame later, as the plugin's messages arrive),
// minting development ID tokens the server accepts; an empty script fails.
class ScriptedLoginProvider : public ILoginProvider {
public:
    ScriptedLoginProvider(engine::App& app, const kelvado::server::ServerConfig& server) : _app(app), _server(server) {}

    // Consumed from the front, one answer per call. Silent and interactive sign-ins have separate
    // scripts, so a test can let one fail and the other succeed.
    std::deque<Answer> silent, interactive;
    int silentCalls = 0, interactiveCalls = 0, signOutCalls = 0;
    // The account the minted tokens name; the test with a stored session signs in as the same
    // player.
    std::string subject = "player-1";

    bool IsAvailable() const override { return true; }
    void Initialize() override {}
    void TrySilentSignIn(engine::Component*, SignInCallback callback) override {
        ++silentCalls;
        Reply(silent, std::move(callback));
    }
    void SignInInteractively(engine::Component*, SignInCallback callback) override {
        ++interactiveCalls;
        Reply(interactive, std::move(callback));
    }
    void SignOut(engine::Component*, SignOutCallback callback) override {
        ++signOutCalls;
        _app.Post([callback] { callback({true, ""}); });
    }

private:
    void Reply(std::deque<Answer>& script, SignInCallback callback) {
        // Copied out before the pop, which would invalidate a reference to the front element.
        const Answer answer = script.empty() ? Answer::Fail : script.front();
        if (!script.empty()) script.pop_front();
        PlatformSignInResult result;
        switch (answer) {
            case Answer::Succeed:
                result.Success = true;
                // The same nonce goes into the minted token and into the result, so whoever
                // receives both can match one against the other.
                result.Nonce = kelvado::devtokens::RandomHex(16);
                result.IdToken = srvtest::MintIdToken(_server, subject, result.Nonce);
                result.DisplayName = "Player One";
                break;
            case Answer::Cancel:
                result.UserCancelled = true;
                result.ErrorMessage = "cancelled";
                break;
            case Answer::NoCredential:
                result.NoCredentialAvailable = true;
                result.ErrorMessage = "no credential";
                break;
            case Answer::Fail: result.ErrorMessage = "plugin failure"; break;
        }
        // Captures copies, because the local result is gone by the time the posted task runs.
        _app.Post([callback, result] { callback(result); });
    }

    engine::App& _app;
    // A reference into the fixture's server, which therefore has to outlive the provider.
    const kelvado::server::ServerConfig& _server;
};

// Holds the start-up's billing initialisation until the test answers it.
class HeldBilling : public IPlatformBilling {
public:
    std::size_t offeredProducts = 0;
    int initializeCalls = 0;
    // Empty until Initialize is called, so a test can wait for it to become non-null to know that
    // the start has reached billing. The start stays held until the test invokes it.
    BillingInitializeCallback pending;

    bool IsAvailable() const override { return true; }
    bool IsReady() const override { return false; }
    void Initialize(engine::Component&, const RechargeProductList& products, BillingInitializeCallback callback) override {
        ++initializeCalls;
        offeredProducts = products.size();
        pending = std::move(callback);
    }
    std::string GetLocalizedPrice(std::string_view) const override { return {}; }
    // Purchases and restores drop their callbacks unanswered; this fake serves the initialisation
    // step alone.
    void Purchase(engine::Component&, const RechargeProductDefinition*, std::string, BillingPurchaseCallback) override {}
    void RestorePurchases(engine::Component&, BillingRestoreCallback) override {}
};

struct BootstrapFlowTest : ::testing::Test {
    srvtest::ScratchDirectory dir;
    // Declared before app, so that it is destroyed after it: members go in reverse order, and the
    // client side is gone before its server and the scratch directory.
    std::unique_ptr<srvtest::InProcessServer> server;
    engine::App app;
    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>();
    // Shared with the flow rather than copied for it, so a test can change the server address even
    // after the flow exists.
    std::shared_ptr<GoogleSdkLocalConfig> config = std::make_shared<GoogleSdkLocalConfig>();
    // Borrowed: the factory in SetUp gives ownership to the flow, and this pointer is valid only
    // as long as the flow keeps that provider.
    ScriptedLoginProvider* provider = nullptr;
    // Counts loads of the Init scene. The scene's builder holds its own share of the counter, and
    // sign-out is checked against it.
    std::shared_ptr<int> initLoads = std::make_shared<int>(0);

    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        server = std::make_unique<srvtest::InProcessServer>(srvtest::MakeTestConfig(dir.Path() / "server"));
        // The tests compute expiry times from the same NowSeconds(), so "two hours left" means the
        // same on the app's clock.
        clock->SetUnixSeconds(srvtest::NowSeconds());
        app.SetWallClock(clock);
        engine::PlatformSetup setup;
        setup.dataDir = (dir.Path() / "client").string();
        // Consent and session tokens are kept in preferences; holding those in memory gives a test
        // a player with nothing stored until it stores something.
        setup.inMemoryPrefs = true;
        setup.resourcesRoot = std::string(KELVADO_SOURCE_DIR) + "/assets/Resources";
        setup.logToFile = false;
        engine::InstallPlatformServices(app, setup);
        KelvadoPuzzle::RegisterLoadingViewTemplate(app.templates());
        KelvadoPuzzle::RegisterLoginGatewayViewTemplate(app.templates());
        app.RegisterScene("Init", [count = initLoads](engine::Scene&) {
            ++*count;
            engine::ui::CreateCanvas("Canvas");
        });
        app.LoadScene("Init");

        const kelvado::server::ServerConfig& sc = server->Config();
        // The port is known only once the server runs, so the address is put together here and not
        // in a constant.
        config->gameServerBaseUrl = "https://127.0.0.1:" + std::to_string(server->Port());
        config->appId = sc.apps.front().appId;
        config->appSecret = sc.apps.front().appSecret;
        config->googleWebClientId = sc.webClientId;
        // The server's own certificate serves as the trust root, which lets the client verify the
        // HTTPS connection to the loopback address.
        config->caBundlePath = server->CertificateFile();
        config->timeoutSeconds = 5;
        auto overrides = std::make_shared<OnlineBootstrapOverrides>();
        overrides->config = config;
        overrides->makeLoginProvider = [this](std::shared_ptr<const GoogleSdkLocalConfig>) {
            auto scripted = std::make_unique<ScriptedLoginProvider>(app, server->Config());
            provider = scripted.get();
            return scripted;
        };
        // Has to be registered before the first Flow() call, since creating the flow is what runs
        // the provider factory.
        app.SetService(overrides);
    }
    void TearDown() override {
        // The app is shut down here, while the server member is still alive, so client objects are
        // not left calling a server that has been destroyed.
        app.Quit();
        app.Shutdown();
        ViewManager::ClearInfo();
        engine::Log::SetStderrEnabled(true);
    }

    GoogleSdkBootstrapFlow& Flow() { return GoogleSdkBootstrapFlow::EnsureInstance(); }
    // Steps frames until the condition holds; the server answers in real time, so the bound
    // is a frame count, not game time.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 20000) {
        // The condition is tested before a step, so one that already holds costs no frame, and it
        // is evaluated again for the return value. A condition with side effects must therefore
        // bear being run once more after it has turned true.
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            app.Step(0.02f);
            std::this_thread::yield();
        }
        return condition();
    }
    // The server's current policy set, accepted on this device.
    void AcceptCurrentPolicy() {
        // The ASSERT below returns from this helper alone; a calling test carries on after a
        // failure here. Only the policy set id is filled in, as that is what the consent store is
        // asked to remember.
        srvtest::Reply reply = server->Client()->Get("/api/v1/legal/login-bundle?locale=en-US");
        ASSERT_EQ(reply.Code(), 0);
        LoginLegalBundleResponseData bundle;
        bundle.policy_set_id = reply.Data()["policy_set_id"].get<std::string>();
        LoginLegalConsentStore::SetAccepted(bundle, true);
    }
    // Empty when nothing has been accepted.
    std::string StoredConsent() { return app.GetService<engine::Prefs>()->GetString(LoginLegalConsentStore::AcceptedPolicySetIdKey, ""); }
    bool GatewayShown() { return LoginGateway::Instance() && LoginGateway::Instance()->IsVisible(); }
    // Runs a session check on the flow and waits for its answer.
    std::optional<bool> CheckSession(bool allowInteractive, bool requireFresh, std::function<void()> whileWaiting = {}) {
        // Held by shared_ptr because the coroutine may still answer after this function has given
        // up waiting. Giving up returns an empty optional, which equals neither true nor false, so
        // a check that hangs fails either expectation.
        auto answer = std::make_shared<std::optional<bool>>();
        Flow().StartCoroutine(
            Flow().EnsureJwtSessionReadyRoutine(allowInteractive, [answer](bool ok) { *answer = ok; }, requireFresh));
        StepUntil([&] {
            if (whileWaiting) whileWaiting();
            return answer->has_value();
        });
        return *answer;
    }
    void CompleteSilently() {
        // With the current policy accepted, the start can sign in silently and needs no screen.
        // Afterwards silentCalls is 1 and the silent script is empty, so a test that expects a
        // renewal has to queue another answer.
        AcceptCurrentPolicy();
        Flow();
        provider->silent = {Answer::Succeed};
        Flow().BeginBootstrap(nullptr);
        ASSERT_TRUE(StepUntil([&] { return Flow().IsBootstrapCompleted(); }));
    }
};

TEST_F(BootstrapFlowTest, TwoBeginsRunOneSequenceThatSignsInAfreshEvenWithAValidStoredToken) {
    AcceptCurrentPolicy();
    // A session from an earlier run, still valid for days.
    const std::string stored = srvtest::SignIn(*server->Client(), server->Config(), "player-1");
    ASSERT_FALSE(stored.empty());
    // Stored before the flow is created, so the flow finds the session as it would after a
    // restart.
    engine::Prefs& prefs = *app.GetService<engine::Prefs>();
    prefs.SetString(std::string(JwtSession::TokenKey), stored);
    prefs.SetString(std::string(JwtSession::ExpireAtKey), std::to_string(srvtest::NowSeconds() + 86400));

    Flow();
    // A single answer: a second sign-in would find the script empty and fail.
    provider->silent = {Answer::Succeed};
    std::vector<int> order;
    Flow().BeginBootstrap([&] { order.push_back(1); });
    Flow().BeginBootstrap([&] { order.push_back(2); });
    ASSERT_TRUE(StepUntil([&] { return Flow().IsBootstrapCompleted(); }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(provider->silentCalls, 1);
    EXPECT_EQ(provider->interactiveCalls, 0);
    EXPECT_NE(Flow().GetJwtSession()->Token, stored);  // a fresh server session
    EXPECT_TRUE(GoogleSdkRuntime::CanUseOnlineFeatures());
    // No frame is stepped before the next check, so once the start is complete the callback has to
    // run inside BeginBootstrap itself.
    Flow().BeginBootstrap([&] { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(BootstrapFlowTest, ALaterCheckReusesATokenWithHoursLeftAndRenewsOneNearExpiry) {
    CompleteSilently();
    // The flow's own session, aged as time would age it (the request stamps must stay current).
    auto& session = const_cast<JwtSession&>(*Flow().GetJwtSession());
    // 7200 seconds left is enough to reuse the token, and the 1800 set below is not; the renewal
    // limit lies between the two.
    session.ExpiresAt = srvtest::NowSeconds() + 2 * 3600;
    EXPECT_EQ(CheckSession(true, false), true);
    EXPECT_EQ(provider->silentCalls, 1);

    session.ExpiresAt = srvtest::NowSeconds() + 30 * 60;
    provider->silent = {Answer::Succeed};
    EXPECT_EQ(CheckSession(true, false), true);
    EXPECT_EQ(provider->silentCalls, 2);
}

TEST_F(BootstrapFlowTest, ASilentFailureWithoutInteractionAnswersFalseAndShowsNothing) {
    CompleteSilently();
    // One minute left forces a renewal, and the answer queued next makes that renewal fail.
    const_cast<JwtSession&>(*Flow().GetJwtSession()).ExpiresAt = srvtest::NowSeconds() + 60;
    provider->silent = {Answer::NoCredential};
    EXPECT_EQ(CheckSession(false, false), false);
    EXPECT_EQ(provider->interactiveCalls, 0);
    EXPECT_FALSE(GatewayShown());
    EXPECT_FALSE(Flow().IsAuthFlowRunning());
}

TEST_F(BootstrapFlowTest, TwoCancelsLeaveTheScreenUpAndTheThirdAttemptEntersTheGame) {
    Flow();
    provider->interactive = {Answer::Cancel, Answer::Cancel, Answer::Succeed};
    Flow().BeginBootstrap(nullptr);
    ASSERT_TRUE(StepUntil([&] { return GatewayShown(); }));
    EXPECT_EQ(Flow().State(), BootstrapState::WaitingForPlayer);
    EXPECT_EQ(provider->silentCalls, 0);  // nothing accepted yet: straight to the screen
    LoginGateway& gateway = *LoginGateway::Instance();
    // Ticked once for all three attempts; a second toggle would take the agreement back.
    gateway.OnToggleAgreement();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        gateway.OnClickSignIn();
        // Both parts matter: the call count shows that this click reached the provider, and the
        // busy flag shows that its answer has been handled, so the next click is not made too
        // early.
        ASSERT_TRUE(StepUntil([&] { return provider->interactiveCalls == attempt && !gateway.isBusy(); }));
        EXPECT_TRUE(GatewayShown());
        EXPECT_FALSE(Flow().IsBootstrapCompleted());
    }
    gateway.OnClickSignIn();
    ASSERT_TRUE(StepUntil([&] { return Flow().IsBootstrapCompleted(); }));
    EXPECT_FALSE(GatewayShown());
    EXPECT_FALSE(StoredConsent().empty());
    EXPECT_FALSE(Flow().GetJwtSession()->UserId.empty());
}

TEST_F(BootstrapFlowTest, ANoCredentialAnswerOnTheScreenBlocksWithTheSignInFailure) {
    Flow();
    // Unlike a cancel, which leaves the screen up for another try, a missing credential ends the
    // start with an error on the loading view.
    provider->interactive = {Answer::NoCredential};
    Flow().BeginBootstrap(nullptr);
    ASSERT_TRUE(StepUntil([&] { return GatewayShown(); }));
    LoginGateway::Instance()->OnToggleAgreement();
    LoginGateway::Instance()->OnClickSignIn();
    ASSERT_TRUE(StepUntil([&] { return Flow().State() == BootstrapState::Blocked; }));
    EXPECT_FALSE(GatewayShown());
    ASSERT_NE(LoadingView::Instance(), nullptr);
    EXPECT_TRUE(LoadingView::Instance()->IsErrorVisible());
    EXPECT_EQ(Flow().BootstrapFatalMessage(), "Google sign-in failed");
}

TEST_F(BootstrapFlowTest, WithoutLegalDocumentsTheStartBlocksUnlessSignInIsAllowedWithoutThem) {
    // Set before Flow() is first called, so the request for the legal documents fails from the
    // start.
    config->gameServerBaseUrl = "https://127.0.0.1:1";  // nothing listens there
    Flow().BeginBootstrap(nullptr);
    ASSERT_TRUE(StepUntil([&] { return Flow().State() == BootstrapState::Blocked; }));
    EXPECT_EQ(Flow().BootstrapFatalMessage(), "Loading failed. Please check your network or contact customer support.");
    EXPECT_FALSE(GatewayShown());
}

TEST_F(BootstrapFlowTest, AllowedWithoutLegalDocumentsTheScreenShowsTheLegalFailureAndTheServerAsksForConsent) {
    config->allowLoginWhenNoLegalDocument = true;
    // A recognisable earlier consent, so the end of the test can tell whether the failed sign-in
    // overwrote it.
    app.GetService<engine::Prefs>()->SetString(LoginLegalConsentStore::AcceptedPolicySetIdKey, "ps_other");
    std::string serverUrl = config->gameServerBaseUrl;
    config->gameServerBaseUrl = "https://127.0.0.1:1";
    Flow();
    Flow().BeginBootstrap(nullptr);
    ASSERT_TRUE(StepUntil([&] { return GatewayShown(); }));
    ASSERT_NE(TopLayerView::Instance(), nullptr);
    EXPECT_EQ(TopLayerView::Instance()->message(), "Loading failed. Please check your network or contact customer support.");

    // The server is back for the sign-in; without documents nothing was accepted, so it asks
    // for consent, and the consent kept for another policy set stays as it is.
    config->gameServerBaseUrl = serverUrl;
    engine::LogCapture log;
    provider->interactive = {Answer::Succeed};
    // The agreement is not toggled first, as there are no documents to agree to.
    LoginGateway::Instance()->OnClickSignIn();
    ASSERT_TRUE(StepUntil([&] { return log.Contains("server requires legal consent"); }));
    // The log line can appear while the click is still being handled; the screen and the stored
    // consent are checked once it has finished.
    StepUntil([&] { return !LoginGateway::Instance()->isBusy(); });
    EXPECT_TRUE(GatewayShown());
    EXPECT_EQ(StoredConsent(), "ps_other");
    EXPECT_FALSE(Flow().IsBootstrapCompleted());
}

TEST_F(BootstrapFlowTest, ASignInAskedForDuringPlayLeavesTheLoadingViewClosed) {
    CompleteSilently();
    LoadingView::CloseView();
    // A new policy set: the consent given is for another one.
    app.GetService<engine::Prefs>()->SetString(LoginLegalConsentStore::AcceptedPolicySetIdKey, "ps_older");
    provider->interactive = {Answer::Succeed};
    // Plays the player on the frames in between. The busy check keeps it from clicking again while
    // a sign-in runs, and the agreement is toggled only when unset, since toggling twice would
    // clear it.
    auto ready = CheckSession(true, false, [&] {
        if (GatewayShown() && !LoginGateway::Instance()->isBusy()) {
            if (!LoginGateway::Instance()->agreementAccepted()) LoginGateway::Instance()->OnToggleAgreement();
            LoginGateway::Instance()->OnClickSignIn();
        }
    });
    EXPECT_EQ(ready, true);
    EXPECT_EQ(provider->interactiveCalls, 1);
    EXPECT_FALSE(GatewayShown());
    EXPECT_EQ(LoadingView::Instance(), nullptr);
}

TEST_F(BootstrapFlowTest, SignOutCallsBackBeforeTheStartSceneLoadsAgain) {
    CompleteSilently();
    const int loadsBefore = *initLoads;
    std::optional<std::pair<bool, int>> calledBack;
    // Records the scene count at the moment of the callback; if it still equals loadsBefore, the
    // callback came ahead of the reload.
    Flow().SignOut([&](bool success, std::string) { calledBack = {success, *initLoads}; });
    ASSERT_TRUE(StepUntil([&] { return *initLoads > loadsBefore; }));
    ASSERT_TRUE(calledBack);
    EXPECT_TRUE(calledBack->first);
    EXPECT_EQ(calledBack->second, loadsBefore);
    EXPECT_EQ(provider->signOutCalls, 1);
    EXPECT_FALSE(Flow().IsBootstrapCompleted());
    EXPECT_TRUE(Flow().GetJwtSession()->Token.empty());
    EXPECT_TRUE(app.GetService<engine::Prefs>()->GetString(std::string(JwtSession::TokenKey), "").empty());
    EXPECT_FALSE(StoredConsent().empty());  // consent stays
}

// An empty component whose only use is to own a coroutine that ends when its object is destroyed.
struct Caller : engine::Component {};

TEST_F(BootstrapFlowTest, ACheckAbandonedByItsCallerDoesNotHoldUpTheNextOne) {
    CompleteSilently();
    LoadingView::CloseView();
    app.GetService<engine::Prefs>()->SetString(LoginLegalConsentStore::AcceptedPolicySetIdKey, "ps_older");
    // A caller waits on a check that needs the player, then goes away (its screen closed).
    engine::GameObject& host = engine::GameObject::Create("Caller");
    Caller& caller = host.AddComponent<Caller>();
    // Started on the caller, not on the flow as CheckSession does, so destroying the host abandons
    // the check halfway.
    caller.StartCoroutine(Flow().EnsureJwtSessionReadyRoutine(true, nullptr, false));
    ASSERT_TRUE(StepUntil([&] { return GatewayShown(); }));
    EXPECT_TRUE(Flow().IsAuthFlowRunning());
    engine::Destroy(&host);
    // One frame for the destruction to take effect and the abandoned check to release the flow.
    app.Step(0.02f);
    EXPECT_FALSE(Flow().IsAuthFlowRunning());
    AcceptCurrentPolicy();
    // With consent current and two hours left, the next check needs no sign-in, so it can answer
    // true unless the abandoned one still blocks it.
    const_cast<JwtSession&>(*Flow().GetJwtSession()).ExpiresAt = srvtest::NowSeconds() + 2 * 3600;
    EXPECT_EQ(CheckSession(false, false), true);
}

TEST_F(BootstrapFlowTest, SignOutDuringASignInIsRefused) {
    Flow();
    Flow().BeginBootstrap(nullptr);
    ASSERT_TRUE(StepUntil([&] { return GatewayShown(); }));
    std::optional<std::string> message;
    Flow().SignOut([&](bool, std::string m) { message = m; });
    // Ten frames are enough because the refusal needs no server reply. The result is not checked
    // here: without a message the comparison below fails.
    StepUntil([&] { return message.has_value(); }, 10);
    EXPECT_EQ(message, "Authentication is busy. Please try again.");
    EXPECT_EQ(provider->signOutCalls, 0);
}

TEST_F(BootstrapFlowTest, TheStartWaitsForTheStoresBillingWithTheCatalogsProductsAndGoesOnWhenItFails) {
    auto billing = std::make_shared<HeldBilling>();
    // Set before Flow() creates the services. The test and the flow share one billing object,
    // which is how the test can answer for the store.
    app.GetService<OnlineBootstrapOverrides>()->makeBilling = [billing](std::shared_ptr<const GoogleSdkLocalConfig>) {
        return billing;
    };
    AcceptCurrentPolicy();
    Flow();
    provider->silent = {Answer::Succeed};
    Flow().BeginBootstrap(nullptr);
    ASSERT_TRUE(StepUntil([&] { return billing->pending != nullptr; }));
    EXPECT_EQ(billing->offeredProducts, RechargeProductCatalog::Instance().AllProducts().size());
    EXPECT_GT(billing->offeredProducts, 0u);
    // 50 frames of 0.02 s give the start one second of game time in which it could wrongly move
    // on.
    for (int i = 0; i < 50; ++i) app.Step(0.02f);
    EXPECT_FALSE(Flow().IsBootstrapCompleted()) << "the start went on before the store answered";
    EXPECT_TRUE(Flow().HasBillingService());

    engine::LogCapture log;
    // Empties pending before calling it, so a new Initialize made from inside the callback would
    // store its own callback without being overwritten. The count checked below shows that a
    // failure is not retried.
    std::exchange(billing->pending, nullptr)(false, "");
    ASSERT_TRUE(StepUntil([&] { return Flow().IsBootstrapCompleted(); }));
    EXPECT_TRUE(log.Contains("GoogleSdkBootstrapFlow: billing initialize failed. message=<empty>"));
    EXPECT_EQ(billing->initializeCalls, 1);
}

}  // namespace
