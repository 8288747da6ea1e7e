#pragma once
// The client of the game's own server: one operation per endpoint. Each serialises its request
// record, sends it signed over the transport, unwraps the server's envelope into a
// ServiceResult, logs both directions with credentials masked, and hands the result to the
// callback, exactly once, on the main thread. A 401 answer clears the stored session token.
//
// Every operation runs as a routine on `runner` (the component whose frame loop hosts it) and
// returns at once; stopping the routine (or destroying the runner) abandons the exchange, and
// the callback then never runs.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/json/Value.h"
#include "src/online/GameServerRecords.h"
#include "src/online/LoginLegalRecords.h"
#include "src/online/NetworkRequest.h"
#include "src/online/ServiceResult.h"

namespace engine {
class Component;
}

namespace Kelvado::OnlineSdk {

class GoogleSdkLocalConfig;
class INetworkClient;
class JwtSession;

class GameServerApi {
public:
    // The three collaborators are shared with the bootstrap flow; requests in flight keep them.
    GameServerApi(std::shared_ptr<const GoogleSdkLocalConfig> config, std::shared_ptr<INetworkClient> client,
                  std::shared_ptr<JwtSession> session);

    engine::Coroutine AuthenticateWithGoogle(engine::Component& runner, GoogleAuthRequest request,
                                             ServiceCallback<AuthResponseData> callback);
    engine::Coroutine CreateRechargeOrder(engine::Component& runner, RechargeCreateRequest request,
                                          ServiceCallback<RechargeCreateResponseData> callback);
    engine::Coroutine SubmitRechargePurchase(engine::Component& runner, RechargeSubmitRequest request,
                                             ServiceCallback<RechargeSubmitResponseData> callback);
    engine::Coroutine RecoverRechargeOrder(engine::Component& runner, RechargeRecoverRequest request,
                                           ServiceCallback<RechargeRecoverResponseData> callback);
    engine::Coroutine QueryRechargeOrder(engine::Component& runner, std::string orderNo,
                                         ServiceCallback<RechargeQueryResponseData> callback);
    // The payload of a save is not read.
    engine::Coroutine SaveCloudData(engine::Component& runner, CloudSaveRequest request,
                                    ServiceCallback<engine::json::Value> callback);
    engine::Coroutine LoadCloudData(engine::Component& runner, std::string key,
                                    ServiceCallback<CloudSaveLoadData> callback);
    engine::Coroutine Redeem(engine::Component& runner, RedeemRequest request,
                             ServiceCallback<RedeemResponseData> callback);
    // The bundle of a successful result is normalised (see LegalBundleNormalizer).
    engine::Coroutine GetLoginLegalBundle(engine::Component& runner, std::string locale,
                                          ServiceCallback<LoginLegalBundleResponseData> callback);

    // A signed request for the server: application headers in a fixed order, the bearer token
    // when `requiresAuth` and a token is present, the URL from the base URL without its
    // trailing slashes. `path` carries any query already escaped.
    NetworkRequest BuildRequest(std::string_view path, std::string_view method, std::string body,
                                bool requiresAuth) const;
    // 8 hex digits of a random GUID, to pair the request and response log lines.
    static std::string BuildRequestId();
    static void LogRequest(std::string_view requestId, const NetworkRequest* request, bool requiresAuth);
    template <class T>
    static void LogResponse(std::string_view requestId, const NetworkRequest* request,
                            const NetworkResponse* response, const ServiceResult<T>& result) {
        WriteResponseLine(requestId, request, response, result.Success, result.ErrorMessage, result.RawBody);
    }

    const GoogleSdkLocalConfig& Config() const { return *_config; }
    JwtSession& Session() const { return *_session; }

private:
    struct Shared {
        std::shared_ptr<const GoogleSdkLocalConfig> config;
        std::shared_ptr<INetworkClient> client;
        std::shared_ptr<JwtSession> session;
    };

    template <class TResponse>
    engine::Coroutine Start(engine::Component& runner, std::string path, std::string method, std::string body,
                            bool requiresAuth, ServiceCallback<TResponse> callback);
    template <class TRequest, class TResponse>
    engine::Coroutine Post(engine::Component& runner, std::string path, const TRequest& request,
                           bool requiresAuth, ServiceCallback<TResponse> callback);
    template <class TResponse>
    engine::Coroutine Get(engine::Component& runner, std::string path, bool requiresAuth,
                          ServiceCallback<TResponse> callback);
    template <class TResponse>
    static engine::Routine Exchange(Shared shared, std::string path, std::string method, std::string body,
                                    bool requiresAuth, ServiceCallback<TResponse> callback);

    static NetworkRequest BuildRequest(const Shared& shared, std::string_view path, std::string_view method,
                                       std::string body, bool requiresAuth);
    static void WriteResponseLine(std::string_view requestId, const NetworkRequest* request,
                                  const NetworkResponse* response, bool businessSuccess,
                                  const std::string& businessError, const std::string& rawBody);

    std::shared_ptr<const GoogleSdkLocalConfig> _config;
    std::shared_ptr<INetworkClient> _client;
    std::shared_ptr<JwtSession> _session;
};

}  // namespace Kelvado::OnlineSdk
