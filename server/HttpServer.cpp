/*
 * Accepts TLS connections, keeps track of the open ones and shuts down in order. The acceptor and
 * the timers are used on the control strand, while each connection has a strand of its own; the
 * connection table is shared between them under the mutex. Listen() must succeed before Run(),
 * which serves until Stop() posts BeginStop. Once the last connection has gone, Finish releases
 * the work guard and the threads run out of work.
 */
#include "server/HttpServer.h"

#include "server/HttpConnection.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace kelvado::server {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// The cores this process may run on (its affinity mask), at least 1.
int AvailableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Asks for the affinity mask first, because a process pinned to 2 of 16 cores should count 2.
    // hardware_concurrency may return 0, hence the lower bound.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return int(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, CPU_COUNT(&set));
}

// Includes the thread that calls Run(). A setting of 4 gives 4; a setting of 0 on a single core
// gives 2.
int Threads(const HttpServerSettings& s) { return s.threads > 0 ? s.threads : std::max(2, AvailableCores()); }

}  // namespace

struct HttpServer::Impl final : ConnectionOwner {
    HttpServerSettings settings;
    HttpHandlers handlers;
    asio::ssl::context tls{asio::ssl::context::tls_server};

    std::mutex mutex;  // guards connections
    // Weak, so that the table keeps no connection alive. The raw key lets a connection remove
    // itself from its destructor, when its weak_ptr can no longer be locked.
    std::unordered_map<HttpConnection*, std::weak_ptr<HttpConnection>> connections;
    std::atomic<bool> stopping{false};
    bool destroying = false;  // set once the destructor runs: nothing may be posted any more

    // Declared after everything a connection reaches, so that connections still queued in it
    // are destroyed first.
    asio::io_context io;  // run by every thread of Run()
    asio::strand<asio::io_context::executor_type> control{asio::make_strand(io)};  // acceptor, timers, work
    tcp::acceptor acceptor{control};
    asio::steady_timer retryTimer{control};
    asio::steady_timer graceTimer{control};
    // Keeps io.run() from returning while nothing is pending.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{io.get_executor()};
    int port = 0;

    Impl(HttpServerSettings s, HttpHandlers h)
        : settings(std::move(s)), handlers(std::move(h)) {}
    // The members are destroyed after this body, control before io. Connections that io then drops
    // still call Forget, which must not post to a strand that is gone.
    ~Impl() {
        std::lock_guard lock(mutex);
        destroying = true;
    }

    const HttpServerSettings& Settings() const override { return settings; }
    const HttpHandlers& Handlers() const override { return handlers; }
    bool Stopping() const override { return stopping; }

    void Forget(HttpConnection* connection) override {
        std::lock_guard lock(mutex);
        connections.erase(connection);
        // Posted because a connection can die on any thread, while the timer and the guard belong
        // to the control strand.
        if (stopping && connections.empty() && !destroying) asio::post(control, [this] { Finish(); });
    }

    void Accept();
    void OnAccept(boost::system::error_code ec, tcp::socket socket);
    void BeginStop();
    void Finish();
};

void HttpServer::Impl::Accept() {
    // The new socket gets its own strand, so one connection's completions never run at the same
    // time although several threads run io.
    acceptor.async_accept(asio::make_strand(io),
                          [this](boost::system::error_code ec, tcp::socket socket) { OnAccept(ec, std::move(socket)); });
}

void HttpServer::Impl::OnAccept(boost::system::error_code ec, tcp::socket socket) {
    // Returning without another Accept() ends the accept loop.
    if (stopping || !acceptor.is_open()) return;
    if (ec) {
        // Out of descriptors, most likely: pause rather than spin, and try again.
        retryTimer.expires_after(std::chrono::milliseconds(50));
        retryTimer.async_wait([this](boost::system::error_code waitError) {
            if (!waitError) Accept();
        });
        return;
    }
    // Declared outside the locked block: releasing the last reference runs Forget, which takes the
    // same mutex.
    std::shared_ptr<HttpConnection> connection;
    {
        std::lock_guard lock(mutex);
        // Over the bound, the newcomer is closed at once, never queued behind the others.
        if (connections.size() < std::size_t(settings.maxConnections)) {
            boost::system::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            connection = std::make_shared<HttpConnection>(*this, std::move(socket), tls);
            connections.emplace(connection.get(), connection);
        }
    }
    if (connection) connection->Start();
    Accept();
}

void HttpServer::Impl::BeginStop() {
    // Set before the table is looked at, so either this call finds it empty or the last Forget
    // sees the flag and posts Finish.
    if (stopping.exchange(true)) return;
    boost::system::error_code ignored;
    acceptor.close(ignored);
    retryTimer.cancel();
    std::vector<std::shared_ptr<HttpConnection>> open;
    {
        std::lock_guard lock(mutex);
        // A connection already in its destructor cannot be locked but is still in the table, so
        // the table counts as not empty and that connection's Forget completes the stop.
        for (auto& [raw, weak] : connections)
            if (auto connection = weak.lock()) open.push_back(std::move(connection));
        if (connections.empty()) return Finish();
    }
    for (auto& connection : open) {
        // Fetched in a statement of its own, as the arguments of post may be evaluated in any
        // order and the lambda empties the pointer. Stop() has to run on the connection's strand
        // because _phase has no lock.
        auto executor = connection->Executor();
        asio::post(executor, [connection = std::move(connection)] { connection->Stop(); });
    }
    graceTimer.expires_after(std::chrono::milliseconds(settings.shutdownGraceMs));
    graceTimer.async_wait([this](boost::system::error_code ec) {
        if (!ec) io.stop();  // what is still open after the grace period is dropped
    });
}

void HttpServer::Impl::Finish() {
    // A pending timer counts as work and would hold Run() for the whole grace period. Both steps
    // here can be repeated without effect.
    graceTimer.cancel();
    work.reset();
}

HttpServer::HttpServer(HttpServerSettings settings, HttpHandlers handlers)
    : _impl(std::make_unique<Impl>(std::move(settings), std::move(handlers))) {}

// Stop() only posts, so Run() must have returned before the server is destroyed; its threads use
// _impl.
HttpServer::~HttpServer() { Stop(); }

std::string HttpServer::Listen() {
    Impl& impl = *_impl;
    boost::system::error_code ec;
    impl.tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    impl.tls.use_certificate_chain_file(impl.settings.certFile, ec);
    if (!ec) impl.tls.use_private_key_file(impl.settings.keyFile, asio::ssl::context::pem, ec);
    if (ec) return "cannot load the TLS certificate " + impl.settings.certFile + " and its key";

    const std::string where = impl.settings.host + ":" + std::to_string(impl.settings.port);
    tcp::resolver resolver(impl.io);
    const auto endpoints = resolver.resolve(impl.settings.host, std::to_string(impl.settings.port),
                                            tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || endpoints.empty()) return "cannot listen on " + where + ": " + (ec ? ec.message() : "no address");
    // Only the first address the host resolves to is bound.
    const tcp::endpoint endpoint = endpoints.begin()->endpoint();
    // Each step runs only if the one before succeeded, so ec holds the first failure.
    impl.acceptor.open(endpoint.protocol(), ec);
    // Lets a restarted server bind while connections of the previous run are still in TIME_WAIT.
    if (!ec) impl.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl.acceptor.bind(endpoint, ec);
    if (!ec) impl.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return "cannot listen on " + where + ": " + ec.message();
    // Read back from the socket, since a configured port of 0 lets the system choose one.
    impl.port = impl.acceptor.local_endpoint().port();
    return {};
}

int HttpServer::Port() const { return _impl->port; }

void HttpServer::Run() {
    Impl& impl = *_impl;
    asio::post(impl.control, [&impl] {
        // A Stop() posted before Run() is handled first on the strand, and then accepting never
        // starts.
        if (!impl.stopping) impl.Accept();
    });
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread serves as well: 4 threads means 3 started here.
    for (int i = 1; i < Threads(impl.settings); ++i) threads.emplace_back([&impl] { impl.io.run(); });
    impl.io.run();
    for (auto& thread : threads) thread.join();
}

void HttpServer::Stop() {
    Impl& impl = *_impl;
    asio::post(impl.control, [&impl] { impl.BeginStop(); });
}

}  // namespace kelvado::server
