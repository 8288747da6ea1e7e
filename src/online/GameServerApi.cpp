/*
 * Turns each server operation into one signed HTTP exchange that runs as a coroutine. An endpoint
 * method only picks the path, the verb and whether the session token is wanted; Post or Get
 * reduces that to plain strings, and Start launches Exchange on the caller's component. Exchange
 * checks the config, builds and logs the request, waits for the transport, then parses, logs and
 * delivers the result. It works on its own shared pointers to the config, client and session, so a
 * running exchange does not depend on this object staying alive.
 */
#include "src/online/GameServerApi.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/util/Guid.h"
#include "engine/util/PercentEncoding.h"
#include "src/online/GoogleSdkLocalConfig.h"
#include "src/online/INetworkClient.h"
#include "src/online/JwtSession.h"
#include "src/online/LegalBundleNormalizer.h"
#include "src/online/LogRedaction.h"
#include "src/online/RequestSigner.h"
#include "src/online/ResponseParser.h"
#include "src/online/Utility.h"

namespace Kelvado::OnlineSdk {
namespace {

// Reports a missing config as a failed result through the callback, so the caller learns of it the
// same way as of a server error. A false return means the callback has already been served and the
// exchange must stop.
template <class T>
bool EnsureConfig(const GoogleSdkLocalConfig& config, const ServiceCallback<T>& callback) {
    if (config.HasGameServerConfig()) return true;
    if (callback) callback(ServiceResult<T>::Fail("Game server config is missing.", 0, ""));
    return false;
}

// Puts a visible marker in the log where the trimmed text is empty, so that an empty field is not
// mistaken for a cut-off line.
std::string TrimmedOrEmptyMarker(const std::string& value) {
    std::string trimmed = LogRedaction::TrimForLog(value);
    return trimmed.empty() ? "<empty>" : trimmed;
}

}  // namespace

// The config and client are dereferenced without a check during an exchange, so neither may be
// null.
GameServerApi::GameServerApi(std::shared_ptr<const GoogleSdkLocalConfig> config, std::shared_ptr<INetworkClient> client,
                             std::shared_ptr<JwtSession> session)
    : _config(std::move(config)), _client(std::move(client)), _session(std::move(session)) {}

// ---- endpoints ----

engine::Coroutine GameServerApi::AuthenticateWithGoogle(engine::Component& runner, GoogleAuthRequest request,
                                                        ServiceCallback<AuthResponseData> callback) {
    // Login is what precedes a session, so this request goes out without the bearer token even if
    // one is held.
    return Post(runner, "/api/v1/auth/google", request, false, std::move(callback));
}

engine::Coroutine GameServerApi::CreateRechargeOrder(engine::Component& runner, RechargeCreateRequest request,
                                                     ServiceCallback<RechargeCreateResponseData> callback) {
    return Post(runner, "/api/v1/recharge/create", request, true, std::move(callback));
}

engine::Coroutine GameServerApi::SubmitRechargePurchase(engine::Component& runner, RechargeSubmitRequest request,
                                                        ServiceCallback<RechargeSubmitResponseData> callback) {
    return Post(runner, "/api/v1/recharge/submit", request, true, std::move(callback));
}

engine::Coroutine GameServerApi::RecoverRechargeOrder(engine::Component& runner, RechargeRecoverRequest request,
                                                      ServiceCallback<RechargeRecoverResponseData> callback) {
    return Post(runner, "/api/v1/recharge/recover", request, true, std::move(callback));
}

engine::Coroutine GameServerApi::QueryRechargeOrder(engine::Component& runner, std::string orderNo,
                                                    ServiceCallback<RechargeQueryResponseData> callback) {
    // The order number is escaped because it becomes part of the query: a raw '&' or '#' in it
    // would end the parameter early.
    return Get(runner, "/api/v1/recharge/query?order_no=" + engine::PercentEncode(orderNo), true, std::move(callback));
}

engine::Coroutine GameServerApi::SaveCloudData(engine::Component& runner, CloudSaveRequest request,
                                               ServiceCallback<engine::json::Value> callback) {
    return Post(runner, "/api/v1/gamedata/save", request, true, std::move(callback));
}

engine::Coroutine GameServerApi::LoadCloudData(engine::Component& runner, std::string key,
                                               ServiceCallback<CloudSaveLoadData> callback) {
    return Get(runner, "/api/v1/gamedata/load?key=" + engine::PercentEncode(key), true, std::move(callback));
}

engine::Coroutine GameServerApi::Redeem(engine::Component& runner, RedeemRequest request,
                                        ServiceCallback<RedeemResponseData> callback) {
    return Post(runner, "/api/v1/redeem", request, true, std::move(callback));
}

engine::Coroutine GameServerApi::GetLoginLegalBundle(engine::Component& runner, std::string locale,
                                                     ServiceCallback<LoginLegalBundleResponseData> callback) {
    std::string path = "/api/v1/legal/login-bundle";
    // With no locale the parameter is left out altogether instead of being sent empty.
    if (!locale.empty()) path += "?locale=" + engine::PercentEncode(locale);
    // The bundle is normalised before the caller sees it; a failure passes unchanged.
    ServiceCallback<LoginLegalBundleResponseData> normalising =
        [callback = std::move(callback)](ServiceResult<LoginLegalBundleResponseData> result) {
            // Success does not guarantee a payload, so both are tested before Data is
            // dereferenced. Normalize works on the result in place, before it is moved on to the
            // caller.
            if (result.Success && result.Data) LegalBundleNormalizer::Normalize(*result.Data);
            // The wrapper itself is never empty, so Exchange's own test cannot catch an empty
            // caller callback; it has to be tested here.
            if (callback) callback(std::move(result));
        };
    return Get(runner, std::move(path), false, std::move(normalising));
}

// ---- the shared routine ----

template <class TRequest, class TResponse>
engine::Coroutine GameServerApi::Post(engine::Component& runner, std::string path, const TRequest& request,
                                      bool requiresAuth, ServiceCallback<TResponse> callback) {
    // Always through the JSON writer: outside text (names, codes, tokens) is escaped there.
    return Start(runner, std::move(path), "POST", engine::json::ToJson(request), requiresAuth, std::move(callback));
}

template <class TResponse>
engine::Coroutine GameServerApi::Get(engine::Component& runner, std::string path, bool requiresAuth,
                                     ServiceCallback<TResponse> callback) {
    return Start(runner, std::move(path), "GET", std::string(), requiresAuth, std::move(callback));
}

// The request record is already JSON text when Post gets here, so the routine keeps no reference
// to the caller's record.
template <class TResponse>
engine::Coroutine GameServerApi::Start(engine::Component& runner, std::string path, std::string method,
                                       std::string body, bool requiresAuth, ServiceCallback<TResponse> callback) {
    return runner.StartCoroutine(Exchange<TResponse>(Shared{_config, _client, _session}, std::move(path),
                                                     std::move(method), std::move(body), requiresAuth,
                                                     std::move(callback)));
}

// The parameters are taken by value because a coroutine copies them into its frame; references or
// views to the caller's data could dangle once it suspends. Being static, it also has no hidden
// pointer to the GameServerApi.
template <class TResponse>
engine::Routine GameServerApi::Exchange(Shared shared, std::string path, std::string method, std::string body,
                                        bool requiresAuth, ServiceCallback<TResponse> callback) {
    // Ends before an id is made, so a missing config leaves no request or response line in the
    // log.
    if (!EnsureConfig(*shared.config, callback)) co_return;
    const std::string requestId = BuildRequestId();
    NetworkRequest request = BuildRequest(shared, path, method, std::move(body), requiresAuth);
    LogRequest(requestId, &request, requiresAuth);

    // The optional stays empty until the transport delivers. It is held by a shared pointer that
    // the callback also owns, so a delivery after the routine was stopped still writes to live
    // memory.
    auto response = std::make_shared<std::optional<NetworkResponse>>();
    // A named local, not a temporary: g++ 12 mishandles lambda temporaries in coroutine bodies.
    NetworkCallback deliver = [response](NetworkResponse delivered) { *response = std::move(delivered); };
    co_await shared.client->Send(request, std::move(deliver));

    // The first star opens the shared pointer and the second the optional. If nothing was
    // delivered, the parser and the log both get null instead of a response.
    ServiceResult<TResponse> result = ParseResponse<TResponse>(*response ? &**response : nullptr, shared.session.get());
    // Logging has to come before the callback, since the next step moves the result away.
    LogResponse(requestId, &request, *response ? &**response : nullptr, result);
    if (callback) callback(std::move(result));
}

// ---- request building and logging ----

NetworkRequest GameServerApi::BuildRequest(std::string_view path, std::string_view method, std::string body,
                                           bool requiresAuth) const {
    return BuildRequest(Shared{_config, _client, _session}, path, method, std::move(body), requiresAuth);
}

NetworkRequest GameServerApi::BuildRequest(const Shared& shared, std::string_view path, std::string_view method,
                                           std::string body, bool requiresAuth) {
    const GoogleSdkLocalConfig& config = *shared.config;
    // Taken once and used for both the header and the signature; two clock reads could differ and
    // the signature would then not match the timestamp sent.
    const std::string timestamp = std::to_string(Utility::GetCurTimeStamp());

    NetworkRequest request;
    request.Headers.InsertOrAssign("X-App-Id", config.appId);
    request.Headers.InsertOrAssign("X-Timestamp", timestamp);
    request.Headers.InsertOrAssign("X-Sign", RequestSigner::BuildSign(config.appId, timestamp, config.appSecret));
    if (method == "POST") request.Headers.InsertOrAssign("Content-Type", "application/json");
    // A missing token does not stop the request: it is sent without the Authorization header, and
    // the server decides.
    if (requiresAuth && shared.session && !shared.session->Token.empty()) {
        request.Headers.InsertOrAssign("Authorization", "Bearer " + shared.session->Token);
    }

    // A view is trimmed, so the config keeps its value. A base of "host//" with the path
    // "/api/v1/redeem" gives "host/api/v1/redeem"; the path must therefore bring its own leading
    // slash.
    std::string_view base = config.gameServerBaseUrl;
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    request.Url.reserve(base.size() + path.size());
    request.Url.append(base).append(path);
    request.Method = std::string(method);
    request.Body = std::move(body);
    request.TimeoutSeconds = config.timeoutSeconds;
    request.CaBundlePath = config.caBundlePath;
    return request;
}

// The id appears only in the log lines and is not sent to the server.
std::string GameServerApi::BuildRequestId() { return engine::NewGuidN().substr(0, 8); }

// The headers carry the signature and perhaps the bearer token, so they and the body pass through
// LogRedaction before being written. A null request is logged with placeholders.
void GameServerApi::LogRequest(std::string_view requestId, const NetworkRequest* request, bool requiresAuth) {
    engine::Log::Info("GameServerApi[{0}]: request method={1} url={2} requiresAuth={3} timeout={4} headers={5} body={6}",
                      requestId, request ? request->Method : "<null>", request ? request->Url : "<null>",
                      requiresAuth, request ? request->TimeoutSeconds : 0,
                      LogRedaction::BuildHeaderSummary(request ? &request->Headers : nullptr),
                      LogRedaction::SanitizeJson(request ? request->Body : ""));
}

// Not a template, so that LogResponse can pass in the plain fields of a result of any type.
// Transport and business outcome are logged separately, because an answer can arrive properly and
// still carry a business error. A null response is written as transportSuccess=false and
// statusCode=0.
void GameServerApi::WriteResponseLine(std::string_view requestId, const NetworkRequest* request,
                                      const NetworkResponse* response, bool businessSuccess,
                                      const std::string& businessError, const std::string& rawBody) {
    engine::Log::Info(
        "GameServerApi[{0}]: response method={1} url={2} transportSuccess={3} statusCode={4} networkError={5} "
        "businessSuccess={6} businessError={7} rawBody={8}",
        requestId, request ? request->Method : "<null>", request ? request->Url : "<null>",
        response ? response->Success : false, response ? response->StatusCode : 0,
        TrimmedOrEmptyMarker(response ? response->ErrorMessage : std::string()), businessSuccess,
        TrimmedOrEmptyMarker(businessError), LogRedaction::SanitizeJson(rawBody));
}

}  // namespace Kelvado::OnlineSdk
