// The game's side of a server call. BM_ClientRequestCycle: building, signing, logging and
// parsing one authenticated cloud-save load, without the network (target: under 50 µs).
// BM_CloudSaveLoadsThroughTransport: signed, authenticated cloud-save loads through the game's
// own transport (engine web requests over verified TLS, stepped app) against the game server
// on loopback, with a few requests in flight as the game may have; reports loads per second
// and p99_ms (target: >= 3,000/s, p99 < 20 ms on 2 cores). bench/server measures the server
// alone with its own HTTP client; this one adds the client stack.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "server/GameServer.h"
#include "server/devtokens/Crypto.h"
#include "server/devtokens/DevIdentityToken.h"
#include "src/online/GameServerApi.h"
#include "src/online/GoogleSdkLocalConfig.h"
#include "src/online/JwtSession.h"
#include "src/online/ResponseParser.h"
#include "src/online/WebRequestNetworkClient.h"

using namespace Kelvado::OnlineSdk;
using Clock = std::chrono::steady_clock;

namespace {

struct Runner : engine::Component {};

// Stands in for the log file: lines are formatted and handed over, then dropped.
struct NullSink : engine::ILogSink {
    void Write(const engine::LogLine&) override {}
};

struct QuietLog {
    std::shared_ptr<NullSink> sink = std::make_shared<NullSink>();
    QuietLog() {
        engine::Log::SetStderrEnabled(false);
        engine::Log::AddSink(sink);
    }
    ~QuietLog() {
        engine::Log::RemoveSink(sink);
        engine::Log::SetStderrEnabled(true);
    }
};

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void BM_ClientRequestCycle(benchmark::State& state) {
    QuietLog quiet;
    engine::App app;  // requests are stamped with the App's wall clock
    auto config = std::make_shared<GoogleSdkLocalConfig>();
    config->gameServerBaseUrl = "https://game.example.test";
    config->appId = "bench-app";
    config->appSecret = "bench-secret-0123456789abcdef";
    auto session = std::make_shared<JwtSession>();
    session->Token = "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiJ1XzEyMyJ9.c2lnbmF0dXJlc2lnbmF0dXJl";
    session->ExpiresAt = Now() + 3600;
    GameServerApi api(config, std::make_shared<WebRequestNetworkClient>(), session);
    const std::string snapshot(2000, 'x');  // about the size of a real progress snapshot
    NetworkResponse response{true, 200,
                             R"({"code":0,"message":"ok","data":{"value":")" + snapshot +
                                 R"(","updated_at":"2025-01-01T00:00:00Z"}})",
                             ""};
    for (auto _ : state) {
        const std::string id = GameServerApi::BuildRequestId();
        NetworkRequest request = api.BuildRequest("/api/v1/gamedata/load?key=com.kelvado.puzzle.player_data", "GET", "", true);
        GameServerApi::LogRequest(id, &request, true);
        ServiceResult<CloudSaveLoadData> result = ParseResponse<CloudSaveLoadData>(&response, session.get());
        GameServerApi::LogResponse(id, &request, &response, result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ClientRequestCycle)->Unit(benchmark::kMicrosecond);

// One game server in this process with one signed-in player whose save exists.
class Loopback {
public:
    Loopback() : _dir(std::filesystem::temp_directory_path() / ("kelvado-online-bench-" + kelvado::devtokens::RandomHex(6))) {
        using namespace kelvado::server;
        ServerConfig sc;
        sc.developmentMode = true;
        sc.apps = {{"bench-app", kelvado::devtokens::RandomHex(16)}};
        sc.webClientId = "bench.apps.local";
        sc.identityKey = kelvado::devtokens::RandomHex(32);
        sc.sandboxStoreKey = kelvado::devtokens::RandomHex(32);
        sc.sessionKey = kelvado::devtokens::RandomHex(32);
        sc.port = 0;
        sc.dataDir = _dir.string();
        _server = std::make_unique<GameServer>(ServerOptions{sc, [](const std::string&) {}, nullptr});
        if (auto error = _server->Start(); !error.empty()) throw std::runtime_error(error);
        _thread = std::thread([this] { _server->Run(); });

        config = std::make_shared<GoogleSdkLocalConfig>();
        config->gameServerBaseUrl = "https://127.0.0.1:" + std::to_string(_server->Port());
        config->appId = sc.apps.front().appId;
        config->appSecret = sc.apps.front().appSecret;
        config->caBundlePath = _server->CertificateFile();
        api = std::make_unique<GameServerApi>(config, std::make_shared<WebRequestNetworkClient>(), session);

        const std::string nonce = kelvado::devtokens::RandomHex(24);
        const std::string idToken = kelvado::devtokens::CreateDevIdentityToken(
            {"bench-player", "Bench", sc.webClientId, Now(), Now() + 3600, nonce}, sc.identityKey);
        bool done = false;
        api->AuthenticateWithGoogle(runner, {idToken, nonce, "Bench", true}, [&](ServiceResult<AuthResponseData> r) {
            session->UpdateFromAuth(r.Data);
            done = true;
        });
        StepUntil(done);
        done = false;
        api->SaveCloudData(runner, {key, std::string(2000, 'x')}, [&](auto) { done = true; });
        StepUntil(done);
        if (!session->HasValidToken()) throw std::runtime_error("bench sign-in failed");
    }

    ~Loopback() {
        api.reset();
        app.Shutdown();
        _server->Stop();
        _thread.join();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    void StepUntil(const bool& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!done && Clock::now() < deadline) app.Step(0.0f);
    }

    QuietLog quiet;
    engine::App app;
    Runner& runner = engine::GameObject::Create("Runner").AddComponent<Runner>();
    std::shared_ptr<GoogleSdkLocalConfig> config;
    std::shared_ptr<JwtSession> session = std::make_shared<JwtSession>();
    std::unique_ptr<GameServerApi> api;
    const std::string key = "com.kelvado.puzzle.player_data";

private:
    std::filesystem::path _dir;
    std::unique_ptr<kelvado::server::GameServer> _server;
    std::thread _thread;
};

void BM_CloudSaveLoadsThroughTransport(benchmark::State& state) {
    Loopback loopback;
    const int inFlightTarget = static_cast<int>(state.range(0));
    int inFlight = 0;
    std::int64_t completed = 0;
    bool failed = false;
    std::vector<double> latencies;
    latencies.reserve(200000);
    auto startOne = [&] {
        ++inFlight;
        const auto started = Clock::now();
        loopback.api->LoadCloudData(loopback.runner, loopback.key, [&, started](ServiceResult<CloudSaveLoadData> r) {
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            --inFlight;
            ++completed;
            if (!r.Success) failed = true;
        });
    };
    for (auto _ : state) {
        while (inFlight < inFlightTarget) startOne();
        const std::int64_t before = completed;
        while (completed == before) {
            loopback.app.Step(0.0f);
            std::this_thread::yield();
        }
        if (failed) {
            state.SkipWithError("load failed");
            break;
        }
    }
    while (inFlight > 0) loopback.app.Step(0.0f);
    state.SetItemsProcessed(state.iterations());
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
}
BENCHMARK(BM_CloudSaveLoadsThroughTransport)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
