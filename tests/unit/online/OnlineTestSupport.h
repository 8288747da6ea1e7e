/*
 * Drives the game server API against a scripted transport, one frame at a time. The fixture loads
 * a session from the in-memory preferences and hands it to the API together with a config and the
 * scripted client. A test queues replies, runs an API routine on the runner and steps frames until
 * its condition holds, then looks at the recorded requests. Test and API share the session and the
 * client through shared pointers, so a change made by one side is seen by the other.
 */
#pragma once
// A stepped app with a fixed wall clock and an in-memory preference store, a runner component
// for the API's routines, and a transport that answers from a script instead of the network.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Prefs.h"
#include "src/online/GameServerApi.h"
#include "src/online/GoogleSdkLocalConfig.h"
#include "src/online/INetworkClient.h"
#include "src/online/JwtSession.h"

namespace online_test {

constexpr std::int64_t kNow = 1'700'000'000;

struct Runner : engine::Component {};

// Answers each request one frame later with the next scripted reply (an empty optional: no
// answer at all, the exchange just ends). `holdReplies` keeps every exchange waiting instead.
class ScriptedNetworkClient : public Kelvado::OnlineSdk::INetworkClient {
public:
    std::vector<Kelvado::OnlineSdk::NetworkRequest> requests;
    // Taken from the front, one for each Send. Once the queue is empty, Send answers with status
    // 200 and code 0, so a test scripts just the replies it cares about.
    std::deque<std::optional<Kelvado::OnlineSdk::NetworkResponse>> replies;
    bool holdReplies = false;
    std::shared_ptr<int> releasedExchanges = std::make_shared<int>(0);

    void Reply(std::int64_t status, std::string body, bool success = true, std::string error = {}) {
        replies.push_back(Kelvado::OnlineSdk::NetworkResponse{success, status, std::move(body), std::move(error)});
    }

    // Not a coroutine itself: the request is recorded and its reply taken during the call, before
    // any frame passes. Deliver gets all it needs by value, so the waiting exchange never touches
    // this client.
    engine::Routine Send(Kelvado::OnlineSdk::NetworkRequest request, Kelvado::OnlineSdk::NetworkCallback callback) override {
        requests.push_back(request);
        std::optional<Kelvado::OnlineSdk::NetworkResponse> reply =
            Kelvado::OnlineSdk::NetworkResponse{true, 200, R"({"code":0,"message":"ok"})", ""};
        if (!replies.empty()) {
            reply = std::move(replies.front());
            replies.pop_front();
        }
        return Deliver(std::move(reply), std::move(callback), holdReplies, releasedExchanges);
    }

private:
    // Lives in the coroutine's frame, so the count rises when a started exchange ends, whether it
    // ran to its end or was destroyed while waiting.
    struct Release {
        std::shared_ptr<int> count;
        ~Release() { ++*count; }
    };
    static engine::Routine Deliver(std::optional<Kelvado::OnlineSdk::NetworkResponse> reply,
                                   Kelvado::OnlineSdk::NetworkCallback callback, bool hold, std::shared_ptr<int> released) {
        Release release{released};
        co_await engine::NextFrame();
        // With this predicate a held exchange cannot finish by itself; it goes away when its
        // routine is destroyed.
        std::function<bool()> never = [] { return false; };
        if (hold) co_await engine::WaitUntil(std::move(never));
        if (reply && callback) callback(*reply);
    }
};

inline std::shared_ptr<Kelvado::OnlineSdk::GoogleSdkLocalConfig> TestConfig() {
    auto config = std::make_shared<Kelvado::OnlineSdk::GoogleSdkLocalConfig>();
    config->gameServerBaseUrl = "https://game.example.test/";
    config->appId = "kelvado-app";
    config->appSecret = "s3cr3t";
    config->timeoutSeconds = 15;
    return config;
}

class OnlineFixture : public ::testing::Test {
protected:
    OnlineFixture() {
        clock->SetUnixSeconds(kNow);
        app.SetWallClock(clock);
        app.SetService(prefs);
        session = std::make_shared<Kelvado::OnlineSdk::JwtSession>(Kelvado::OnlineSdk::JwtSession::Load(*prefs));
        api = std::make_unique<Kelvado::OnlineSdk::GameServerApi>(config, client, session);
    }

    // Steps frames until `done` holds (at most `maxFrames`); returns whether it did.
    template <class F>
    bool StepUntil(F done, int maxFrames = 20) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // default of 20 frames is a third of a second of app time.
        for (int i = 0; i < maxFrames && !done(); ++i) app.Step(1.0f / 60.0f);
        return done();
    }

    // Fills the session the API already holds and saves it as well. By default the token is good
    // for an hour after kNow; pass a time before kNow for an expired one.
    void SignIn(const std::string& token, std::int64_t expiresAt = kNow + 3600) {
        session->Token = token;
        session->UserId = "u_1";
        session->DisplayName = "Player";
        session->ExpiresAt = expiresAt;
        session->Save();
    }

    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>();
    std::shared_ptr<engine::Prefs> prefs = std::make_shared<engine::Prefs>(engine::Prefs::InMemory());
    engine::App app;
    // Members are built in the order written here, so the app exists before the runner's object is
    // created.
    Runner& runner = engine::GameObject::Create("Runner").AddComponent<Runner>();
    std::shared_ptr<Kelvado::OnlineSdk::GoogleSdkLocalConfig> config = TestConfig();
    std::shared_ptr<ScriptedNetworkClient> client = std::make_shared<ScriptedNetworkClient>();
    std::shared_ptr<Kelvado::OnlineSdk::JwtSession> session;
    std::unique_ptr<Kelvado::OnlineSdk::GameServerApi> api;
};

}  // namespace online_test
