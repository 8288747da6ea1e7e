#include "src/online/WebRequestNetworkClient.h"

#include <functional>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/platform/WebRequest.h"

namespace Kelvado::OnlineSdk {
namespace {

engine::WebRequest ToWebRequest(NetworkRequest&& request) {
    engine::WebRequest web;
    web.url = std::move(request.Url);
    web.method = std::move(request.Method);
    web.body = std::move(request.Body);  // uploaded only when non-empty
    // Faithful to the configured value: 0 (or less) means no time-out.
    web.timeoutSeconds = request.TimeoutSeconds;
    for (auto& [name, value] : request.Headers) web.headers.emplace_back(name, value);
    web.caBundlePath = std::move(request.CaBundlePath);
    return web;
}

NetworkResponse ToNetworkResponse(engine::WebResult&& result) {
    NetworkResponse response;
    response.Success = result.Success();
    response.StatusCode = result.statusCode;
    response.Body = std::move(result.body);
    if (!response.Success) {
        response.ErrorMessage = !result.error.empty() ? std::move(result.error)
                                                      : WebRequestNetworkClient::HttpErrorText(result.statusCode);
    }
    return response;
}

// The frame of one exchange. The handle is a local of the frame, so destroying the frame
// (routine stopped, host destroyed, app shut down) aborts and releases the transfer.
engine::Routine RunExchange(std::shared_ptr<engine::WebRequestManager> manager, NetworkRequest request,
                            NetworkCallback callback) {
    auto outcome = std::make_shared<std::optional<engine::WebResult>>();
    // Lambdas are named locals here: g++ 12 mishandles lambda temporaries in coroutine bodies
    // (their captures are lost or destroyed twice).
    engine::WebCallback deliver = [outcome](engine::WebResult result) { *outcome = std::move(result); };
    engine::WebRequestHandle handle = manager->Send(ToWebRequest(std::move(request)), std::move(deliver));
    std::function<bool()> finished = [outcome] { return outcome->has_value(); };
    co_await engine::WaitUntil(std::move(finished));
    if (callback) callback(ToNetworkResponse(std::move(**outcome)));
}

}  // namespace

WebRequestNetworkClient::WebRequestNetworkClient() = default;
WebRequestNetworkClient::~WebRequestNetworkClient() = default;

std::shared_ptr<engine::WebRequestManager> WebRequestNetworkClient::Manager() {
    engine::App& app = engine::App::Current();
    if (auto* service = app.GetService<engine::WebRequestManager>()) {
        // The app's service outlives its routines; the aliasing pointer owns nothing.
        return std::shared_ptr<engine::WebRequestManager>(std::shared_ptr<void>(), service);
    }
    if (!_own || _ownApp != &app) {
        _own = std::make_shared<engine::WebRequestManager>();
        _ownApp = &app;
        std::weak_ptr<engine::WebRequestManager> weak = _own;
        _pollHook = app.AddHook(engine::FramePhase::Network, [weak] {
            if (auto manager = weak.lock()) manager->Poll();
        });
    }
    return _own;
}

engine::Routine WebRequestNetworkClient::Send(NetworkRequest request, NetworkCallback callback) {
    return RunExchange(Manager(), std::move(request), std::move(callback));
}

std::string WebRequestNetworkClient::HttpErrorText(std::int64_t statusCode) {
    const char* reason = "";
    switch (statusCode) {
        case 400: reason = " Bad Request"; break;
        case 401: reason = " Unauthorized"; break;
        case 403: reason = " Forbidden"; break;
        case 404: reason = " Not Found"; break;
        case 405: reason = " Method Not Allowed"; break;
        case 408: reason = " Request Timeout"; break;
        case 409: reason = " Conflict"; break;
        case 413: reason = " Payload Too Large"; break;
        case 429: reason = " Too Many Requests"; break;
        case 500: reason = " Internal Server Error"; break;
        case 502: reason = " Bad Gateway"; break;
        case 503: reason = " Service Unavailable"; break;
        case 504: reason = " Gateway Timeout"; break;
        default: break;
    }
    return engine::Format("HTTP/1.1 {0}{1}", statusCode, reason);
}

}  // namespace Kelvado::OnlineSdk
