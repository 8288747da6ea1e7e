// The whole sign-in as a player meets it: the real game executable, headless with a fixed
// frame time, against the real kelvado-server (a child process on a loopback port, in
// development mode, with a fresh data directory), through the desktop sign-in plugin's
// account chooser. Scripts hold at waitFor until the screen they need is up, since the
// server answers in real time while the game's frames run much faster.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "tests/e2e/game/GameProcess.h"
#include "tests/e2e/server/ServerTestSupport.h"

namespace {

namespace srvtest = kelvado::server::testing;

constexpr const char* kToggle = "LoginGatewayView/Card/AgreementRow/AgreementToggle";
constexpr const char* kSignInButton = "LoginGatewayView/Card/GoogleSignInButton";
constexpr const char* kHome = "Canvas/UIController/HomePanel";
constexpr const char* kRetry = "Canvas/LoadingView/RuntimeErrorOverlay/Panel/RetryButton";

std::string SignInThroughTheChooser() {
    return std::string(R"({"actions":[
        {"at":0.1,"waitFor":")") + kToggle + R"("},
        {"at":0.2,"tapObject":")" + kToggle + R"("},
        {"at":0.4,"tapObject":")" + kSignInButton + R"("},
        {"at":0.5,"waitFor":"DevAccountChooser/Panel/UseAnotherAccount"},
        {"at":0.6,"tapObject":"DevAccountChooser/Panel/UseAnotherAccount"},
        {"at":0.8,"text":"Ada"},
        {"at":0.9,"tapObject":"DevAccountChooser/NamePanel/Continue"},
        {"at":1.0,"waitFor":")" + kHome + R"("},
        {"at":1.2,"quit":true}]})";
}

std::string WaitThenQuit(const std::string& path) {
    return R"({"actions":[{"at":0.1,"waitFor":")" + path + R"("},{"at":0.3,"quit":true}]})";
}

struct SignInEndToEnd : game_process::GameProcess {
    std::unique_ptr<srvtest::ChildServer> server;
    int port = 0;

    void SetUp() override {
        GameProcess::SetUp();
        offline = false;
        StartServer(0);
        ASSERT_GT(port, 0) << "the server did not come up";
        // The plugin answers at once: headless frames pass game time much faster than real time.
        ::setenv("KELVADO_DEV_SIGNIN_DELAY", "0", 1);
        ::setenv("KELVADO_CA_BUNDLE", (ServerData() + "/tls/server.crt").c_str(), 1);
    }
    void TearDown() override {
        server.reset();
        ::unsetenv("KELVADO_GAME_SERVER_URL");
        GameProcess::TearDown();
    }
    std::string ServerData() const { return dir + "/server"; }
    void StartServer(int onPort) {
        server = std::make_unique<srvtest::ChildServer>(std::vector<std::string>{
            "--port", std::to_string(onPort), "--data-dir", ServerData(), "--dev-config", KELVADO_DEPLOY_CONFIG});
        port = server->WaitForPort();
        ::setenv("KELVADO_GAME_SERVER_URL", ("https://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    }
    // One run of the game on the test's own data directory; its final state.
    nlohmann::json Play(const std::string& script) {
        EXPECT_EQ(Run(script, "", "game"), 0) << Stderr();
        return Read("game/end.json");
    }
    static const nlohmann::json& Online(const nlohmann::json& state) { return state["online"]; }
};

TEST_F(SignInEndToEnd, FirstStartSignsInThroughTheChooserTheNextSilentlyAndSignOutAsksAgain) {
    nlohmann::json first = Play(SignInThroughTheChooser());
    EXPECT_EQ(first["scene"], "Game");
    EXPECT_EQ(Online(first)["bootstrap"], "Completed");
    EXPECT_EQ(Online(first)["signedIn"], true);
    const std::string userId = Online(first)["userId"];
    EXPECT_EQ(userId.rfind("u_", 0), 0u) << userId;  // issued by the server
    const std::string shownToken = first["prefs"]["auth_token"];
    EXPECT_FALSE(shownToken.empty());
    EXPECT_EQ(std::count(shownToken.begin(), shownToken.end(), '.'), 0) << "a whole token in the dump: " << shownToken;

    nlohmann::json second = Play(WaitThenQuit(kHome));
    EXPECT_EQ(second["scene"], "Game");
    EXPECT_EQ(Online(second)["userId"], userId);
    EXPECT_NE(Stderr().find("BeginSignIn silent=True"), std::string::npos);
    EXPECT_EQ(Stderr().find("BeginSignIn silent=False"), std::string::npos) << "the sign-in screen was shown";

    nlohmann::json signedOut = Play(std::string(R"({"actions":[
        {"at":0.1,"waitFor":")") + kHome + R"("},
        {"at":0.3,"tapObject":"Canvas/UIController/HomePanel/TopBar/SettingButton"},
        {"at":1.0,"tapObject":"Canvas/UIController/SettingPopup/Card/SignOutButton"},
        {"at":1.1,"waitFor":")" + kSignInButton + R"("},
        {"at":1.3,"quit":true}]})");
    EXPECT_EQ(signedOut["scene"], "Init");
    EXPECT_EQ(Online(signedOut)["signInScreenShown"], true) << Stderr();
    EXPECT_EQ(Online(signedOut)["signedIn"], false);
    EXPECT_EQ(signedOut["prefs"].value("auth_token", ""), "");
}

TEST_F(SignInEndToEnd, WithTheServerDownTheStartBlocksAndRetryCompletesOnceItIsBack) {
    Play(SignInThroughTheChooser());
    const int knownPort = port;
    server->Stop(SIGTERM);
    server.reset();

    const std::string go = dir + "/go";
    pid_t game = Start(std::string(R"({"actions":[
        {"at":0.1,"waitFor":")") + kRetry + R"("},
        {"at":0.2,"dump":")" + dir + R"(/blocked.json"},
        {"at":0.3,"waitForFile":")" + go + R"("},
        {"at":0.4,"tapObject":")" + kRetry + R"("},
        {"at":0.5,"waitFor":")" + kHome + R"("},
        {"at":0.7,"quit":true}]})", "", "game");
    // The game holds at the blocking error; bring the server back on the same address.
    for (int i = 0; i < 600 && !std::filesystem::exists(dir + "/blocked.json"); ++i) ::usleep(50'000);
    nlohmann::json blocked = Read("blocked.json");
    EXPECT_EQ(Online(blocked)["bootstrap"], "Blocked") << Stderr();
    StartServer(knownPort);
    ASSERT_EQ(port, knownPort);
    std::ofstream(go) << "go";
    int status = 0;
    ::waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Stderr();
    nlohmann::json end = Read("game/end.json");
    EXPECT_EQ(end["scene"], "Game");
    EXPECT_EQ(Online(end)["bootstrap"], "Completed") << Stderr();
}

TEST_F(SignInEndToEnd, ANewPolicySetOnTheServerAsksForConsentAgain) {
    Play(SignInThroughTheChooser());
    // A new version of the terms: the policy set id changes.
    std::ifstream in(ServerData() + "/legal/terms_of_service.json");
    nlohmann::json terms = nlohmann::json::parse(in);
    terms["version"] = "2.0";
    terms["blocks"].push_back({{"type", "paragraph"}, {"text", "A new clause."}});
    std::ofstream(dir + "/terms.json") << terms.dump();
    std::string output;
    ASSERT_EQ(srvtest::RunExecutable({"documents", "publish", dir + "/terms.json", "--data-dir", ServerData()}, &output), 0)
        << output;

    nlohmann::json asked = Play(WaitThenQuit(kSignInButton));
    EXPECT_EQ(asked["scene"], "Init");
    EXPECT_EQ(Online(asked)["signInScreenShown"], true);
    // The agreement is asked for again: the box is not ticked for the new documents.
    EXPECT_NE(Stderr().find("legal/login-bundle"), std::string::npos);
    EXPECT_EQ(Stderr().find("BeginSignIn"), std::string::npos);
}

}  // namespace
