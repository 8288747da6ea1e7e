#pragma once
// Web requests: HTTP and HTTPS exchanges run by libcurl's multi interface and driven by the frame
// loop. Send() starts a transfer and returns a handle; Poll() (once per frame, main thread, never
// blocks) advances every transfer and runs the callbacks of those that finished, exactly once
// each. TLS peer and host verification are always on; redirects are never followed; the request
// carries exactly the headers the caller set (plus Host and Content-Length).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebRequest {
    std::string url;                 // absolute http:// or https:// URL
    std::string method = "GET";      // any HTTP token; HEAD asks for no body
    std::string body;                // raw bytes, uploaded only when non-empty
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    int timeoutSeconds = 0;          // for the whole exchange; 0 (or less) = no time-out
    std::string caBundlePath;        // PEM file of trusted CAs instead of the system's; empty = system
};

struct WebResult {
    bool completed = false;          // the exchange finished and a response arrived
    long long statusCode = 0;        // 0 when no response arrived
    std::string body;                // the response body, also for 4xx and 5xx
    std::string error;               // the transport's error text; empty when completed

    // The rule callers use: a response arrived and its status is below 400.
    bool Success() const { return completed && statusCode < 400; }
};

using WebCallback = std::function<void(WebResult)>;

class WebTransferSet;

// Owns one transfer. Destroying it (or Abort) while the transfer runs stops and releases the
// transfer, and its callback is never called. Use it on the main thread only.
class WebRequestHandle {
public:
    WebRequestHandle() = default;
    ~WebRequestHandle();
    WebRequestHandle(WebRequestHandle&& other) noexcept;
    WebRequestHandle& operator=(WebRequestHandle&& other) noexcept;
    WebRequestHandle(const WebRequestHandle&) = delete;
    WebRequestHandle& operator=(const WebRequestHandle&) = delete;

    void Abort();
    // Lets the transfer run to its end without this handle; the callback still runs.
    void Detach();
    // True from Send until the callback has run (or the transfer was aborted).
    bool IsPending() const;

private:
    friend class WebRequestManager;
    WebRequestHandle(std::weak_ptr<WebTransferSet> transfers, std::uint64_t id);

    std::weak_ptr<WebTransferSet> _transfers;
    std::uint64_t _id = 0;
};

// One per app. Destroying it stops and releases every transfer without calling callbacks.
class WebRequestManager {
public:
    WebRequestManager();
    ~WebRequestManager();
    WebRequestManager(const WebRequestManager&) = delete;
    WebRequestManager& operator=(const WebRequestManager&) = delete;

    // Starts the request. Invalid requests (a method or header that is not well-formed, a
    // header value with a line break) are not sent: their callback gets completed = false with
    // the reason at the next Poll. A null callback is allowed.
    WebRequestHandle Send(WebRequest request, WebCallback callback);

    // Advances the transfers without waiting and runs the callbacks of finished ones, in the
    // order they finished. A callback may Send or abort other requests.
    void Poll();

    // Transfers sent and not yet delivered or aborted.
    std::size_t PendingCount() const;

    // For tests and tools: sends, then polls (sleeping briefly between polls) until this request
    // has finished. Other transfers' callbacks run meanwhile. The game uses Send and Poll.
    WebResult SendAndWait(WebRequest request);

private:
    std::shared_ptr<WebTransferSet> _transfers;
};

}  // namespace engine
