#include "LoadClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <thread>

namespace kelvado::bench {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Stream = beast::ssl_stream<beast::tcp_stream>;

// The run's shared clock: measuring starts once every client is connected (or gave up).
struct Run {
    const LoadPlan& plan;
    asio::ssl::context& tls;
    std::atomic<int> settled{0};
    std::atomic<Clock::rep> start{Clock::time_point::max().time_since_epoch().count()};
    std::atomic<Clock::rep> end{Clock::time_point::max().time_since_epoch().count()};
    std::atomic<std::size_t> failures{0};

    void Settle() {
        if (++settled == plan.clients) {
            const auto now = Clock::now();
            end = (now + plan.duration).time_since_epoch().count();
            start = now.time_since_epoch().count();
        }
    }
    bool Measuring(Clock::time_point t) const {
        return t.time_since_epoch().count() >= start && t.time_since_epoch().count() < end;
    }
    bool Over(Clock::time_point t) const { return t.time_since_epoch().count() >= end; }
};

class Client : public std::enable_shared_from_this<Client> {
public:
    Client(asio::io_context& io, Run& run, std::vector<float>& latencies, bool& connected)
        : _run(run), _stream(asio::make_strand(io), run.tls), _timer(_stream.get_executor()), _latencies(latencies),
          _connected(connected) {}

    void Start() {
        auto self = shared_from_this();
        beast::get_lowest_layer(_stream).expires_after(std::chrono::seconds(30));
        beast::get_lowest_layer(_stream).async_connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), std::uint16_t(_run.plan.port)),
            [self](beast::error_code ec) {
                if (ec) return self->GiveUp();
                self->_stream.async_handshake(asio::ssl::stream_base::client, [self](beast::error_code ec) {
                    if (ec) return self->GiveUp();
                    self->_connected = true;
                    self->_run.Settle();
                    self->Send();
                });
            });
    }

private:
    void GiveUp() {
        ++_run.failures;
        _run.Settle();
    }

    void Send() {
        if (_run.Over(Clock::now())) return;
        _sent = Clock::now();
        auto self = shared_from_this();
        beast::get_lowest_layer(_stream).expires_after(std::chrono::seconds(30));
        asio::async_write(_stream, asio::buffer(_run.plan.request), [self](beast::error_code ec, std::size_t) {
            if (ec) return self->Fail();
            self->_response = {};
            http::async_read(self->_stream, self->_buffer, self->_response,
                             [self](beast::error_code ec, std::size_t) { self->OnAnswer(ec); });
        });
    }

    void OnAnswer(beast::error_code ec) {
        if (ec) return Fail();
        if (_response.result_int() != 200) ++_run.failures;
        const auto now = Clock::now();
        if (_run.Measuring(_sent)) _latencies.push_back(std::chrono::duration<float, std::milli>(now - _sent).count());
        if (_run.plan.think.count() == 0) return Send();
        _timer.expires_after(_run.plan.think);
        _timer.async_wait([self = shared_from_this()](beast::error_code) { self->Send(); });
    }

    void Fail() { ++_run.failures; }

    Run& _run;
    Stream _stream;
    asio::steady_timer _timer;
    beast::flat_buffer _buffer;
    http::response<http::string_body> _response;
    Clock::time_point _sent;
    std::vector<float>& _latencies;
    bool& _connected;
};

asio::ssl::context ClientContext() {
    // The benchmark measures the server on loopback; whom it talks to is not in question.
    asio::ssl::context tls(asio::ssl::context::tls_client);
    tls.set_verify_mode(asio::ssl::verify_none);
    return tls;
}

}  // namespace

double Percentile99(std::vector<float>& values) {
    if (values.empty()) return 0;
    const std::size_t index = std::min(values.size() - 1, values.size() * 99 / 100);
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(index), values.end());
    return values[index];
}

std::size_t LoadResult::Answered() const {
    std::size_t total = 0;
    for (const auto& client : latenciesMs) total += client.size();
    return total;
}

double LoadResult::WorstClientP99() const {
    double worst = 0;
    for (auto client : latenciesMs) {
        if (client.empty()) return std::numeric_limits<double>::infinity();
        worst = std::max(worst, Percentile99(client));
    }
    return worst;
}

double LoadResult::P99OfAll() const {
    std::vector<float> all;
    for (const auto& client : latenciesMs) all.insert(all.end(), client.begin(), client.end());
    return Percentile99(all);
}

LoadResult RunLoad(const LoadPlan& plan) {
    asio::io_context io;
    auto tls = ClientContext();
    Run run{plan, tls};
    LoadResult result;
    result.latenciesMs.resize(std::size_t(plan.clients));
    std::deque<bool> connectedFlags(std::size_t(plan.clients), false);
    for (int i = 0; i < plan.clients; ++i) {
        auto& latencies = result.latenciesMs[std::size_t(i)];
        latencies.reserve(std::size_t(plan.duration.count()) * 2);
        std::make_shared<Client>(io, run, latencies, connectedFlags[std::size_t(i)])->Start();
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < plan.threads; ++i) threads.emplace_back([&io] { io.run(); });
    for (auto& thread : threads) thread.join();
    for (bool flag : connectedFlags) result.unconnected += flag ? 0 : 1;
    result.failures = run.failures;
    result.seconds = std::chrono::duration<double>(plan.duration).count();
    return result;
}

struct SlowHeaderClients::Impl {
    asio::io_context io;
    asio::ssl::context tls = ClientContext();
    std::atomic<int> connected{0};
    std::atomic<bool> stopping{false};
    std::thread thread;
};

namespace {

void Trickle(SlowHeaderClients::Impl& impl, std::shared_ptr<Stream> stream, std::shared_ptr<asio::steady_timer> timer,
             std::chrono::milliseconds interval, std::size_t next) {
    static const std::string header = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(4000, 'a');
    if (impl.stopping) return;
    asio::async_write(*stream, asio::buffer(&header[next % header.size()], 1),
                      [&impl, stream, timer, interval, next](beast::error_code ec, std::size_t) {
                          if (ec) {
                              --impl.connected;
                              return;
                          }
                          timer->expires_after(interval);
                          timer->async_wait([&impl, stream, timer, interval, next](beast::error_code ec) {
                              if (!ec) Trickle(impl, stream, timer, interval, next + 1);
                          });
                      });
}

}  // namespace

SlowHeaderClients::SlowHeaderClients(int port, int count, std::chrono::milliseconds interval)
    : _impl(std::make_unique<Impl>()) {
    Impl& impl = *_impl;
    for (int i = 0; i < count; ++i) {
        auto stream = std::make_shared<Stream>(asio::make_strand(impl.io), impl.tls);
        auto timer = std::make_shared<asio::steady_timer>(stream->get_executor());
        beast::get_lowest_layer(*stream).async_connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), std::uint16_t(port)),
            [&impl, stream, timer, interval](beast::error_code ec) {
                if (ec) return;
                stream->async_handshake(asio::ssl::stream_base::client,
                                        [&impl, stream, timer, interval](beast::error_code ec) {
                                            if (ec) return;
                                            ++impl.connected;
                                            Trickle(impl, stream, timer, interval, 0);
                                        });
            });
    }
    impl.thread = std::thread([&impl] { impl.io.run(); });
}

SlowHeaderClients::~SlowHeaderClients() {
    _impl->stopping = true;
    _impl->io.stop();
    _impl->thread.join();
}

int SlowHeaderClients::Connected() const { return _impl->connected; }

}  // namespace kelvado::bench
