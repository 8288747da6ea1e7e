#pragma once
// The transport on the engine's web requests (libcurl, TLS verified, no redirects). Sending
// never blocks: the exchange runs off the main thread and the awaiting routine resumes on the
// main thread once the request manager, polled every frame, has delivered the result.
//
// Which request manager: the app's `engine::WebRequestManager` service (installed and polled
// by the platform services); when the app has none, the client makes its own on first use and
// polls it from the app's network phase for as long as the client lives.

#include <memory>

#include "engine/core/Event.h"
#include "src/online/INetworkClient.h"

namespace engine {
class App;
class WebRequestManager;
}  // namespace engine

namespace Kelvado::OnlineSdk {

class WebRequestNetworkClient final : public INetworkClient {
public:
    WebRequestNetworkClient();
    ~WebRequestNetworkClient() override;

    engine::Routine Send(NetworkRequest request, NetworkCallback callback) override;

    // The error text of a response that arrived with an HTTP error status ("HTTP/1.1 404 Not Found").
    static std::string HttpErrorText(std::int64_t statusCode);

private:
    std::shared_ptr<engine::WebRequestManager> Manager();

    std::shared_ptr<engine::WebRequestManager> _own;
    engine::App* _ownApp = nullptr;
    engine::ScopedConnection _pollHook;
};

}  // namespace Kelvado::OnlineSdk
