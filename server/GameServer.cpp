/*
 * Joins the services to an HTTPS server and takes each request from arrival to a logged JSON
 * answer. Start() builds the route table, prepares storage, services and certificate, and listens;
 * Run() then serves until Stop(). Handle() times a request, turns exceptions into a 500 and writes
 * the log line, while Dispatch() inside it picks the route, checks signature, session and body,
 * and calls the service. A status decided outside Dispatch() goes through Reject(), which gives it
 * the same envelope. The route table and services are set up before serving and only read by the
 * handlers here.
 */
#include "server/GameServer.h"

#include "server/ApiResult.h"
#include "server/AuthService.h"
#include "server/Certificate.h"
#include "server/CloudSaveService.h"
#include "server/DataDirectory.h"
#include "server/Database.h"
#include "server/GiftCodeService.h"
#include "server/HttpServer.h"
#include "server/LegalDocuments.h"
#include "server/ProductCatalog.h"
#include "server/RechargeService.h"
#include "server/RequestBody.h"
#include "server/RequestSignature.h"
#include "server/SessionToken.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

namespace kelvado::server {
namespace {

using nlohmann::json;

// One call as the handlers see it.
struct Call {
    // Borrowed from the caller of Dispatch(), so a Call must not be kept after the handler
    // returns.
    const HttpRequest& request;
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

// Gives the text after the scheme, or empty when the header is too short or names another scheme.
// Case does not matter in the scheme, so both "Bearer abc" and "bearer abc" give "abc".
std::string BearerToken(const HttpRequest& request) {
    const std::string header = request.Header("Authorization");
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
        case 431: return "request_header_fields_too_large";
        default: return status >= 500 ? "internal_error" : "request_rejected";
    }
}

}  // namespace

struct GameServer::Impl {
    ServerOptions options;
    // Refers into options of this same object, so options has to be declared first and an Impl
    // must stay where it is.
    ServerConfig& config = options.config;
    ServerLog log;
    DataDirectory dataDir;
    // Members are destroyed from the bottom up, so the HTTP server goes before the services its
    // handlers call, and the services before the database they were given.
    std::unique_ptr<Database> database;
    ProductCatalog catalog;
    std::unique_ptr<LegalLibrary> legal;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<CloudSaveService> cloudSave;
    std::unique_ptr<RechargeService> recharge;
    std::unique_ptr<GiftCodeService> giftCodes;
    std::unique_ptr<HttpServer> http;
    std::vector<Route> routes;
    std::string certFile;
    int port = 0;
    std::atomic<bool> stopRequested{false};  // a Stop() before Run() ends that Run() at once

    explicit Impl(ServerOptions o) : options(std::move(o)), log(options.logSink) {
        if (!options.clock) options.clock = SystemNow;
    }

    std::string Prepare();
    void BuildRoutes();
    HttpServerSettings HttpSettings(const std::string& keyFile) const;
    ApiResponse Dispatch(const HttpRequest& request, std::string& userId);
    HttpResponse Handle(const HttpRequest& request);
    HttpResponse Reject(int status, const HttpRequest& request);
};

// Works in dependency order and stops at the first error, whose text it returns: the folders and
// default files must be in place before the database and product table are opened, and the
// services are built on those.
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

    // A path left empty in the configuration is replaced by the one in the data directory. With
    // both set, no certificate is generated; otherwise EnsureSelfSignedCertificate gets the
    // resulting pair.
    certFile = config.certFile.empty() ? dataDir.CertificateFile().string() : config.certFile;
    const std::string keyFile = config.keyFile.empty() ? dataDir.KeyFile().string() : config.keyFile;
    if (config.certFile.empty() || config.keyFile.empty()) {
        if (auto error = EnsureSelfSignedCertificate(certFile, keyFile, {config.host}); !error.empty()) return error;
    }
    http = std::make_unique<HttpServer>(HttpSettings(keyFile),
                                        HttpHandlers{[this](const HttpRequest& r) { return Handle(r); },
                                                     [this](int status, const HttpRequest& r) { return Reject(status, r); }});
    return http->Listen();
}

HttpServerSettings GameServer::Impl::HttpSettings(const std::string& keyFile) const {
    HttpServerSettings s;
    s.host = config.host;
    s.port = config.port;
    s.certFile = certFile;
    s.keyFile = keyFile;
    s.threads = config.workerThreads;
    s.maxHeaderBytes = config.maxHeaderBytes;
    s.maxBodyBytes = config.maxBodyBytes;
    s.maxConnections = config.maxConnections;
    s.headerTimeoutMs = config.headerTimeoutMs;
    s.bodyTimeoutMs = config.bodyTimeoutMs;
    s.idleTimeoutMs = config.idleTimeoutMs;
    s.writeTimeoutMs = config.writeTimeoutMs;
    s.shutdownGraceMs = config.shutdownGraceMs;
    return s;
}

// The handlers capture this and look up the services when called, which is why Start() may build
// the table before Prepare() has created them.
void GameServer::Impl::BuildRoutes() {
    routes = {
        {"POST", "/api/v1/auth/google", false, [this](Call& c) { return auth->SignIn(c.body, c.now); }},
        {"GET", "/api/v1/legal/login-bundle", false,
         [this](Call&) { return Success(legal->Current()->ToJson(config.requireTermsConsent)); }},
        {"POST", "/api/v1/gamedata/save", true, [this](Call& c) { return cloudSave->Save(c.userId, c.body, c.now); }},
        {"GET", "/api/v1/gamedata/load", true,
         [this](Call& c) { return cloudSave->Load(c.userId, c.request.Param("key")); }},
        {"POST", "/api/v1/recharge/create", true, [this](Call& c) { return recharge->Create(c.userId, c.body, c.now); }},
        {"POST", "/api/v1/recharge/submit", true, [this](Call& c) { return recharge->Submit(c.userId, c.body, c.now); }},
        {"POST", "/api/v1/recharge/recover", true,
         [this](Call& c) { return recharge->Recover(c.userId, c.body, c.now); }},
        {"GET", "/api/v1/recharge/query", true,
         [this](Call& c) { return recharge->Query(c.userId, c.request.Param("order_no")); }},
        {"POST", "/api/v1/redeem", true, [this](Call& c) { return giftCodes->Redeem(c.userId, c.body, c.now); }},
    };
}

// Checks run in a fixed order and the first failure answers: route (404 or 405), signature (403),
// bearer token (401), body (400), then the handler. A POST body is therefore parsed only for a
// signed and, where required, signed-in request.
ApiResponse GameServer::Impl::Dispatch(const HttpRequest& request, std::string& userId) {
    const Route* route = nullptr;
    bool pathKnown = false;
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    // For load balancers and probes: unsigned, and answered whenever the server serves.
    if (request.path == "/healthz")
        return method == "GET" ? Success({{"status", "ok"}})
                               : HttpError(405, ErrorCode::MethodNotAllowed, "method_not_allowed");
    for (const auto& candidate : routes) {
        if (candidate.path != request.path) continue;
        // Remembers a path match even when the method differs: GET /api/v1/redeem gives 405, an
        // unlisted path 404.
        pathKnown = true;
        if (candidate.method == method) route = &candidate;
    }
    if (route == nullptr)
        return pathKnown ? HttpError(405, ErrorCode::MethodNotAllowed, "method_not_allowed")
                         : HttpError(404, ErrorCode::NotFound, "not_found");

    // The clock is read once, so signature, session and handler all judge the same moment.
    Call call{request, json(), std::string(), options.clock()};
    const auto signature =
        CheckRequestSignature(request.Header("X-App-Id"), request.Header("X-Timestamp"), request.Header("X-Sign"),
                              config.apps, call.now, config.timestampSkewSeconds);
    if (signature != SignatureCheck::Valid)
        return HttpError(403, ErrorCode::BadSignature, std::string("invalid_signature: ") + ToString(signature));

    if (route->requiresAuth) {
        const std::string token = BearerToken(request);
        if (token.empty()) return HttpError(401, ErrorCode::Unauthorized, "unauthorized: bearer token required");
        auto session = VerifySessionToken(token, config.sessionKey, call.now);
        if (!session.Ok())
            return HttpError(401, ErrorCode::Unauthorized,
                             std::string("unauthorized: ") + devtokens::ToString(session.error));
        // Also written to the caller's variable, so Handle() can log the player even if the
        // handler throws.
        call.userId = userId = session.userId;
    }
    if (route->method == "POST") {
        auto body = ParseJsonObject(request.body);
        if (!body) return HttpError(400, ErrorCode::BadRequest, "invalid_request: the body must be a JSON object");
        call.body = std::move(*body);
    }
    return route->handler(call);
}

HttpResponse GameServer::Impl::Handle(const HttpRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    std::string userId;
    ApiResponse answer;
    try {
        answer = Dispatch(request, userId);
    } catch (const std::exception& e) {
        // The exception text goes to the log only; the client gets a plain internal_error.
        log.Warning("internal error on " + request.rawPath + ": " + e.what());
        answer = HttpError(500, ErrorCode::Internal, "internal_error");
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
    log.Request({request.method, request.rawPath, answer.httpStatus, answer.code, elapsed.count(), userId,
                 options.clock()});
    return {answer.httpStatus, answer.Envelope().dump()};
}

// No user is known and nothing was timed here, so the log line has an empty user and a duration of
// 0.0. The status serves as the envelope code as well: 413 gives code 413 and payload_too_large.
HttpResponse GameServer::Impl::Reject(int status, const HttpRequest& request) {
    const ApiResponse answer = HttpError(status, status, StatusText(status));
    log.Request({request.method, request.rawPath, status, status, 0.0, "", options.clock()});
    return {status, answer.Envelope().dump()};
}

GameServer::GameServer(ServerOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

GameServer::~GameServer() { Stop(); }

std::string GameServer::Start() {
    Impl& impl = *_impl;
    impl.BuildRoutes();
    if (auto error = impl.Prepare(); !error.empty()) return error;
    // Asked of the listening server, because a configured port of 0 leaves the choice to the
    // system.
    impl.port = impl.http->Port();
    return {};
}

void GameServer::Run() {
    // http is null until Prepare() gets as far as creating it; Run() then returns at once.
    if (_impl->http && !_impl->stopRequested) _impl->http->Run();
}

void GameServer::Stop() {
    if (!_impl) return;
    // Set before the HTTP server is told, and not cleared again, so a stopped GameServer cannot be
    // run a second time.
    _impl->stopRequested = true;
    if (_impl->http) _impl->http->Stop();
}

int GameServer::Port() const { return _impl->port; }

std::string GameServer::CertificateFile() const { return _impl->certFile; }

std::string GameServer::BaseUrl() const {
    const std::string& host = _impl->config.host;
    // A colon in the host marks an IPv6 address, which a URL puts in brackets so that its own
    // colons are not taken for the one before the port.
    const bool ipv6 = host.find(':') != std::string::npos;
    return "https://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(_impl->port);
}

ServerLog& GameServer::Log() { return _impl->log; }

}  // namespace kelvado::server
