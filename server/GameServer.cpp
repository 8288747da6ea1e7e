#include "server/GameServer.h"

#include "server/ApiResult.h"
#include "server/AuthService.h"
#include "server/Certificate.h"
#include "server/CloudSaveService.h"
#include "server/DataDirectory.h"
#include "server/Database.h"
#include "server/GiftCodeService.h"
#include "server/LegalDocuments.h"
#include "server/ProductCatalog.h"
#include "server/RechargeService.h"
#include "server/RequestSignature.h"
#include "server/SessionToken.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <optional>
#include <vector>

namespace kelvado::server {
namespace {

using nlohmann::json;

// One call as the handlers see it.
struct Call {
    const httplib::Request& request;
    json body;           // the parsed object for POST; null for GET
    std::string userId;  // set once the bearer token was checked
    std::int64_t now = 0;
};

using Handler = std::function<ApiResponse(Call&)>;

struct Route {
    std::string method;
    std::string path;
    bool requiresAuth = false;
    Handler handler;
};

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string BearerToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "bearer ";
    if (header.size() <= scheme.size()) return {};
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i]) return {};
    return header.substr(scheme.size());
}

const char* StatusText(int status) {
    switch (status) {
        case 400: return "bad_request";
        case 404: return "not_found";
        case 405: return "method_not_allowed";
        case 413: return "payload_too_large";
        default: return status >= 500 ? "internal_error" : "request_rejected";
    }
}

}  // namespace

struct GameServer::Impl {
    ServerOptions options;
    ServerConfig& config = options.config;
    ServerLog log;
    DataDirectory dataDir;
    std::unique_ptr<Database> database;
    ProductCatalog catalog;
    std::unique_ptr<LegalLibrary> legal;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<CloudSaveService> cloudSave;
    std::unique_ptr<RechargeService> recharge;
    std::unique_ptr<GiftCodeService> giftCodes;
    std::unique_ptr<httplib::SSLServer> http;
    std::vector<Route> routes;
    std::string certFile;
    int port = 0;
    // Stop() may race with Run() starting on another thread; these make it stop either way.
    std::atomic<bool> runEntered{false};
    std::atomic<bool> runFinished{false};
    std::atomic<bool> stopRequested{false};

    explicit Impl(ServerOptions o) : options(std::move(o)), log(options.logSink) {
        if (!options.clock) options.clock = SystemNow;
    }

    std::string Prepare();
    void BuildRoutes();
    ApiResponse Dispatch(const httplib::Request& request, std::string& userId);
    void Handle(const httplib::Request& request, httplib::Response& response);
};

std::string GameServer::Impl::Prepare() {
    dataDir.root = config.dataDir;
    if (auto error = PrepareDataDirectory(dataDir); !error.empty()) return error;
    try {
        database = std::make_unique<Database>(dataDir.DatabaseFile().string());
    } catch (const DatabaseError& e) {
        return e.what();
    }
    auto products = LoadProductCatalog(dataDir.ProductsFile().string());
    if (!products.catalog) return products.error;
    catalog = std::move(*products.catalog);
    legal = std::make_unique<LegalLibrary>(dataDir.LegalDirectory(), [this](const std::string& m) { log.Warning(m); });
    legal->Current();
    auth = std::make_unique<AuthService>(config, *database, *legal);
    cloudSave = std::make_unique<CloudSaveService>(config, *database);
    recharge = std::make_unique<RechargeService>(config, *database, catalog);
    giftCodes = std::make_unique<GiftCodeService>(*database);

    certFile = config.certFile.empty() ? dataDir.CertificateFile().string() : config.certFile;
    const std::string keyFile = config.keyFile.empty() ? dataDir.KeyFile().string() : config.keyFile;
    if (config.certFile.empty() || config.keyFile.empty()) {
        if (auto error = EnsureSelfSignedCertificate(certFile, keyFile, {config.host}); !error.empty()) return error;
    }
    http = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    if (!http->is_valid()) return "cannot load the TLS certificate " + certFile + " and its key";
    return {};
}

void GameServer::Impl::BuildRoutes() {
    routes = {
        {"POST", "/api/v1/auth/google", false, [this](Call& c) { return auth->SignIn(c.body, c.now); }},
        {"GET", "/api/v1/legal/login-bundle", false,
         [this](Call&) { return Success(legal->Current()->ToJson(config.requireTermsConsent)); }},
        {"POST", "/api/v1/gamedata/save", true, [this](Call& c) { return cloudSave->Save(c.userId, c.body, c.now); }},
        {"GET", "/api/v1/gamedata/load", true,
         [this](Call& c) { return cloudSave->Load(c.userId, c.request.get_param_value("key")); }},
        {"POST", "/api/v1/recharge/create", true, [this](Call& c) { return recharge->Create(c.userId, c.body, c.now); }},
        {"POST", "/api/v1/recharge/submit", true, [this](Call& c) { return recharge->Submit(c.userId, c.body, c.now); }},
        {"POST", "/api/v1/recharge/recover", true,
         [this](Call& c) { return recharge->Recover(c.userId, c.body, c.now); }},
        {"GET", "/api/v1/recharge/query", true,
         [this](Call& c) { return recharge->Query(c.userId, c.request.get_param_value("order_no")); }},
        {"POST", "/api/v1/redeem", true, [this](Call& c) { return giftCodes->Redeem(c.userId, c.body, c.now); }},
    };
}

ApiResponse GameServer::Impl::Dispatch(const httplib::Request& request, std::string& userId) {
    const Route* route = nullptr;
    bool pathKnown = false;
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    for (const auto& candidate : routes) {
        if (candidate.path != request.path) continue;
        pathKnown = true;
        if (candidate.method == method) route = &candidate;
    }
    if (route == nullptr)
        return pathKnown ? HttpError(405, ErrorCode::MethodNotAllowed, "method_not_allowed")
                         : HttpError(404, ErrorCode::NotFound, "not_found");

    Call call{request, json(), std::string(), options.clock()};
    const auto signature =
        CheckRequestSignature(request.get_header_value("X-App-Id"), request.get_header_value("X-Timestamp"),
                              request.get_header_value("X-Sign"), config.apps, call.now, config.timestampSkewSeconds);
    if (signature != SignatureCheck::Valid)
        return HttpError(403, ErrorCode::BadSignature, std::string("invalid_signature: ") + ToString(signature));

    if (route->requiresAuth) {
        const std::string token = BearerToken(request);
        if (token.empty()) return HttpError(401, ErrorCode::Unauthorized, "unauthorized: bearer token required");
        auto session = VerifySessionToken(token, config.sessionKey, call.now);
        if (!session.Ok())
            return HttpError(401, ErrorCode::Unauthorized,
                             std::string("unauthorized: ") + devtokens::ToString(session.error));
        call.userId = userId = session.userId;
    }
    if (route->method == "POST") {
        call.body = json::parse(request.body, nullptr, false);
        if (call.body.is_discarded() || !call.body.is_object())
            return HttpError(400, ErrorCode::BadRequest, "invalid_request: the body must be a JSON object");
    }
    return route->handler(call);
}

void GameServer::Impl::Handle(const httplib::Request& request, httplib::Response& response) {
    const auto started = std::chrono::steady_clock::now();
    std::string userId;
    ApiResponse answer;
    try {
        answer = Dispatch(request, userId);
    } catch (const std::exception& e) {
        log.Warning(std::string("internal error on ") + request.path + ": " + e.what());
        answer = HttpError(500, ErrorCode::Internal, "internal_error");
    }
    response.status = answer.httpStatus;
    response.set_content(answer.Envelope().dump(), "application/json");
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
    log.Request(request.method, request.path, answer.httpStatus, answer.code, elapsed.count(), userId);
}

GameServer::GameServer(ServerOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

GameServer::~GameServer() { Stop(); }

std::string GameServer::Start() {
    Impl& impl = *_impl;
    if (auto error = impl.Prepare(); !error.empty()) return error;
    impl.BuildRoutes();
    auto& http = *impl.http;
    auto handler = [&impl](const httplib::Request& req, httplib::Response& res) { impl.Handle(req, res); };
    http.Get(".*", handler).Post(".*", handler).Put(".*", handler).Delete(".*", handler);
    http.Patch(".*", handler).Options(".*", handler);
    // Rejections the library makes itself (oversized or unreadable requests) get an envelope too.
    http.set_error_handler(httplib::Server::HandlerWithResponse(
        [&impl](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        ApiResponse answer = HttpError(res.status, res.status, StatusText(res.status));
        res.set_content(answer.Envelope().dump(), "application/json");
        impl.log.Request(req.method, req.path, res.status, res.status, 0.0, "");
        return httplib::Server::HandlerResponse::Handled;
    }));
    http.set_exception_handler([&impl](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        impl.log.Warning("request failed with an exception");
        res.status = 500;
        res.set_content(HttpError(500, ErrorCode::Internal, "internal_error").Envelope().dump(), "application/json");
    });
    http.set_payload_max_length(impl.config.maxBodyBytes);
    http.set_keep_alive_max_count(10000);
    // Small JSON answers: without this, Nagle's algorithm and delayed ACKs add ~40 ms each.
    http.set_tcp_nodelay(true);
    if (impl.config.workerThreads > 0) {
        const std::size_t threads = std::size_t(impl.config.workerThreads);
        http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    }
    if (impl.config.port == 0) {
        impl.port = http.bind_to_any_port(impl.config.host);
        if (impl.port <= 0) return "cannot listen on " + impl.config.host;
    } else {
        if (!http.bind_to_port(impl.config.host, impl.config.port))
            return "cannot listen on " + impl.config.host + ":" + std::to_string(impl.config.port);
        impl.port = impl.config.port;
    }
    return {};
}

void GameServer::Run() {
    Impl& impl = *_impl;
    impl.runEntered = true;
    if (impl.http && !impl.stopRequested) impl.http->listen_after_bind();
    impl.runFinished = true;
}

void GameServer::Stop() {
    if (!_impl || !_impl->http) return;
    Impl& impl = *_impl;
    impl.stopRequested = true;
    if (!impl.runEntered) return;
    while (!impl.http->is_running() && !impl.runFinished) std::this_thread::yield();
    impl.http->stop();
}

int GameServer::Port() const { return _impl->port; }

std::string GameServer::CertificateFile() const { return _impl->certFile; }

std::string GameServer::BaseUrl() const {
    const std::string& host = _impl->config.host;
    const bool ipv6 = host.find(':') != std::string::npos;
    return "https://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(_impl->port);
}

ServerLog& GameServer::Log() { return _impl->log; }

}  // namespace kelvado::server
