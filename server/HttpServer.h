#pragma once
// An event-driven HTTPS server (Boost.Beast on Asio): a few threads serve every connection,
// so a slow or silent client holds a socket, never a thread. Requests are read within size
// limits and time-outs and answered one at a time per connection (a client that does not read
// its answers is not read from either); the handler runs on whichever thread read the request.

#include "server/HttpRequest.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace kelvado::server {

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

struct HttpServerSettings {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: an ephemeral one
    std::string certFile;
    std::string keyFile;
    // 0: one per core this process may run on, at least 2 (more threads than cores only add
    // preemption to the latency), so that a handler waiting on the disk leaves another serving.
    int threads = 0;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 1024 * 1024;
    int maxConnections = 10000;
    int headerTimeoutMs = 10000;  // from the connection or the request's first byte to its blank line
    int bodyTimeoutMs = 30000;
    int idleTimeoutMs = 60000;    // between requests on a kept-alive connection
    int writeTimeoutMs = 30000;
    int shutdownGraceMs = 10000;
};

struct HttpHandlers {
    // Answers one request, on one of the server's threads: it may wait briefly (the database).
    std::function<HttpResponse(const HttpRequest&)> request;
    // The answer to a request refused while it was read (400, 413, 431): its method and paths
    // are filled when its header was read. Runs on an I/O thread: it must be quick.
    std::function<HttpResponse(int status, const HttpRequest&)> rejection;
};

class HttpServer {
public:
    HttpServer(HttpServerSettings settings, HttpHandlers handlers);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Loads the certificate and binds. Empty on success, else the reason.
    std::string Listen();
    int Port() const;
    // Serves until Stop(): then accepts no more, closes connections waiting for a request,
    // finishes the requests in flight (within shutdownGraceMs) and returns.
    void Run();
    // From any thread, before, during or after Run().
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace kelvado::server
