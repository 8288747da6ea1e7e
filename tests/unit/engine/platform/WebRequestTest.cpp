/*
 * Exercises WebRequestManager over real loopback sockets: delivery of results through Poll, the
 * exact bytes sent, failures, cancellation and certificate checks. Requests go out through Send or
 * SendAndWait to a server that never answers, one that records raw bytes, or a cpp-httplib server
 * running on its own thread. With Send, the callback writes to locals of the test, and PollUntil
 * keeps polling until a condition holds. Server code runs on other threads, so the request data
 * and counters it shares with a test are atomic or guarded by a mutex.
 */
#include "engine/platform/WebRequest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include "TempDir.h"
#include "TestCertificate.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using engine::testing::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

// A socket bound to an ephemeral loopback port.
int ListenOnLoopback(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port field stays zero, which asks the kernel to choose a free port; getsockname below
    // reads back the choice.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// Accepts connections at the kernel level but never reads or answers.
class SilentServer {
public:
    // No accept call is needed: the kernel completes the TCP handshake for a listening socket, so
    // a client connects and then waits for a reply.
    SilentServer() { _fd = ListenOnLoopback(&_port); }
    ~SilentServer() { ::close(_fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/silent"; }

private:
    int _fd = -1;
    int _port = 0;
};

// Reads one request as raw bytes (head and Content-Length body) and answers 200 "ok", so tests
// can see the exact header lines in the order they were sent.
class CapturingServer {
public:
    CapturingServer() {
        // The socket must be listening before the thread starts, since Serve polls it at once. A
        // client may connect as soon as the constructor returns, because the backlog holds it
        // until accept.
        _fd = ListenOnLoopback(&_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~CapturingServer() {
        // Serve sees the flag after at most one 20 ms wait in either of its loops. Joining before
        // the close keeps the thread from polling a descriptor that is already closed.
        _stop = true;
        _thread.join();
        ::close(_fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/capture"; }

    // Returns a copy made under the lock, because Serve replaces the text from its own thread.
    std::string Head() const {
        std::lock_guard lock(_mutex);
        return _head;
    }
    std::string Body() const {
        std::lock_guard lock(_mutex);
        return _body;
    }
    // The header lines after the request line, in order, as "Name: value".
    std::vector<std::string> HeaderLines() const {
        std::vector<std::string> lines;
        // The stored head stops before the blank line, so its last header has no trailing "\r"
        // while the earlier ones do; the loop removes it where present.
        std::istringstream in(Head());
        std::string line;
        std::getline(in, line);  // request line
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }

private:
    // Handles one connection at a time: waits for a client, collects bytes until head and body are
    // complete, stores them, then replies and closes. A later request replaces the capture of the
    // one before.
    void Serve() {
        while (!_stop) {
            pollfd waiting{_fd, POLLIN, 0};
            // The short time-out leads back to the loop condition, so a stop is noticed even when
            // no client connects.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            int client = ::accept4(_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::string data;
            char buffer[4096];
            size_t headEnd = std::string::npos;
            size_t wanted = 0;
            while (!_stop) {
                pollfd readable{client, POLLIN, 0};
                if (::poll(&readable, 1, 20) <= 0) continue;
                ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                // Zero means the client closed and a negative value means an error; what arrived
                // until then is still stored below.
                if (got <= 0) break;
                data.append(buffer, static_cast<size_t>(got));
                // Searches everything received so far and not just the newest chunk, so a blank
                // line split over two reads is still found. Once found, the position is kept and
                // the length is not parsed again.
                if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                    size_t at = data.find("Content-Length: ");
                    // The match counts only inside the head, so the same text in a body is
                    // ignored. The offset 16 skips "Content-Length: " itself; without the header
                    // no body is expected.
                    wanted = at != std::string::npos && at < headEnd ? std::stoul(data.substr(at + 16)) : 0;
                }
                // The 4 is the "\r\n\r\n" after the head: a 100-byte head with a 7-byte body is
                // complete at 111 bytes.
                if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
            }
            {
                // Stored before the reply goes out, so a test that has received its response can
                // read the capture straight away.
                std::lock_guard lock(_mutex);
                _head = data.substr(0, headEnd == std::string::npos ? data.size() : headEnd);
                _body = headEnd == std::string::npos ? std::string() : data.substr(headEnd + 4);
            }
            const char response[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            ::send(client, response, sizeof response - 1, MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    // Mutable so that the const accessors can lock it.
    mutable std::mutex _mutex;
    std::string _head;
    std::string _body;
    std::thread _thread;
};

// A cpp-httplib server (plain or TLS) on an ephemeral loopback port, served from a thread.
class LoopbackServer {
public:
    // The scheme only shapes the URLs; whether the server speaks TLS depends on the object passed
    // in, so the two must agree.
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server, const char* scheme = "http")
        : _server(std::move(server)), _scheme(scheme) {
        // An idle kept-alive connection is given up after one second, so it does not hold a worker
        // thread for long.
        _server->set_keep_alive_timeout(1);
        // Binding on this thread makes the port known to Url before the serving thread starts.
        _port = _server->bind_to_any_port("127.0.0.1");
        if (_port <= 0) throw std::runtime_error("cannot bind the test server");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        // stop() only takes effect once the loop runs; wait for it so tear-down cannot hang.
        while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // Stopping makes listen_after_bind return; without it the join would wait forever.
        _server->stop();
        _thread.join();
    }
    httplib::Server& operator*() { return *_server; }
    httplib::Server* operator->() { return _server.get(); }
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return _scheme + "://" + host + ":" + std::to_string(_port) + path;
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::string _scheme;
    int _port = 0;
    std::thread _thread;
};

// Requests for the tests, built field by field.
WebRequest Request(std::string url, std::string method = "GET", std::string body = {}, int timeoutSeconds = 0) {
    WebRequest request;
    request.url = std::move(url);
    request.method = std::move(method);
    request.body = std::move(body);
    request.timeoutSeconds = timeoutSeconds;
    return request;
}

// Takes and returns the request by value, so it can be wrapped around Request(...) within one
// expression.
WebRequest WithHeaders(WebRequest request, std::vector<std::pair<std::string, std::string>> headers) {
    request.headers = std::move(headers);
    return request;
}

WebRequest WithCaBundle(WebRequest request, std::string path) {
    request.caBundlePath = std::move(path);
    return request;
}

// Polls the way the frame loop does until `done` holds (or a generous limit passes).
bool PollUntil(WebRequestManager& web, const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The condition is tested before the deadline on each round, so a result delivered by the
        // last poll still counts even if time has run out.
        if (std::chrono::steady_clock::now() > deadline) return false;
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Gives each test its own server with fixed routes and its own manager. The server is already
// running when SetUp adds the routes, so no request may be sent before SetUp has finished.
class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loopback exchanges must never go through a proxy configured for the machine.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) ::unsetenv(name);
        Log::SetStderrEnabled(false);
    }
    static void TearDownTestSuite() { Log::SetStderrEnabled(true); }

    void SetUp() override {
        (*http).Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++helloHits;
            res.set_content("hello, player", "text/plain");
        });
        (*http).Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":\"no such thing\"}", "application/json");
        });
        (*http).Post("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server broke", "text/plain");
        });
        (*http).Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // Records verb and body, then sends the body back, so a test can compare the bytes in both
        // directions. Status 201 tells this answer from an ordinary 200.
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                received.push_back({req.method, req.body});
            }
            res.status = 201;
            res.set_content(req.body, "application/octet-stream");
        };
        (*http).Post("/echo", echo);
        (*http).Put("/echo", echo);
        (*http).Delete("/echo", echo);
        (*http).Patch("/echo", echo);
        (*http).Get("/together", [this](const httplib::Request&, httplib::Response& res) {
            // Holds each request until three have arrived, for at most five seconds. If they came
            // one after another, the first would wait in vain and answer 500, so three 200s prove
            // that they overlapped. The wait releases the mutex, which lets the other handlers
            // count themselves in.
            std::unique_lock lock(mutex);
            ++togetherArrived;
            arrivedChanged.notify_all();
            bool all = arrivedChanged.wait_for(lock, std::chrono::seconds(5), [this] { return togetherArrived >= 3; });
            res.status = all ? 200 : 500;
            res.set_content(all ? "together" : "alone", "text/plain");
        });
    }

    LoopbackServer http{std::make_unique<httplib::Server>()};
    std::atomic<int> helloHits{0};
    std::mutex mutex;
    std::condition_variable arrivedChanged;
    int togetherArrived = 0;
    std::vector<std::pair<std::string, std::string>> received;  // method, body
    WebRequestManager web;  // declared last: its connections close before the servers stop
};

TEST_F(WebRequestTest, AnOkResponseIsDeliveredOnceFromPoll) {
    int calls = 0;
    WebResult result;
    WebRequestHandle handle = web.Send(Request(http.Url("/hello")), [&](WebResult r) {
        ++calls;
        result = std::move(r);
    });
    EXPECT_EQ(calls, 0);  // never from inside Send
    EXPECT_TRUE(handle.IsPending());
    ASSERT_TRUE(PollUntil(web, [&] { return calls > 0; }));
    // Further polls after the result would expose a second delivery.
    for (int i = 0; i < 5; ++i) web.Poll();

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(result.body, "hello, player");
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.Success());
    EXPECT_FALSE(handle.IsPending());
    EXPECT_EQ(web.PendingCount(), 0u);
}

// An error status is still a finished exchange: completed is true and the body is kept, and only
// Success() turns false.
TEST_F(WebRequestTest, ErrorStatusesKeepTheirStatusAndBody) {
    WebResult notFound = web.SendAndWait(Request(http.Url("/missing")));
    EXPECT_TRUE(notFound.completed);
    EXPECT_EQ(notFound.statusCode, 404);
    EXPECT_EQ(notFound.body, "{\"error\":\"no such thing\"}");
    EXPECT_FALSE(notFound.Success());

    WebResult broken = web.SendAndWait(Request(http.Url("/broken"), "POST", "{}"));
    EXPECT_TRUE(broken.completed);
    EXPECT_EQ(broken.statusCode, 500);
    EXPECT_EQ(broken.body, "server broke");
    EXPECT_FALSE(broken.Success());
}

TEST_F(WebRequestTest, BodiesAreUploadedAsRawBytesWithTheGivenVerb) {
    // Multi-byte UTF-8 and an embedded NUL show that the body is sent by its length and not as a C
    // string. The NUL is added as a char because a string literal converted to std::string would
    // end there.
    const std::string utf8 = std::string("{\"name\":\"Z\xC3\xBC\xC3\xA9 \xE2\x9C\x93\",\"nul\":\"") + '\0' + "\"}";
    struct Case {
        std::string method;
        std::string body;
    };
    // Includes empty bodies, with which the verb must still arrive as given.
    const Case cases[] = {{"POST", utf8}, {"POST", ""}, {"PUT", "put body"}, {"PATCH", "p"}, {"DELETE", ""}};
    for (const auto& c : cases) {
        WebResult result = web.SendAndWait(Request(http.Url("/echo"), c.method, c.body));
        EXPECT_EQ(result.statusCode, 201) << c.method << " " << result.error;
        EXPECT_EQ(result.body, c.body) << c.method;
    }
    // The handlers write this list from server threads, hence the lock. SendAndWait finishes one
    // request before the next starts, so the entries have the same order as the cases.
    std::lock_guard lock(mutex);
    ASSERT_EQ(received.size(), std::size(cases));
    for (size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i], std::make_pair(cases[i].method, cases[i].body));
    }
}

TEST_F(WebRequestTest, HeadersArriveExactlyAsSetAndInOrder) {
    CapturingServer capture;
    WebRequest request = Request(capture.Url(), "POST", "{\"a\":1}");
    request.headers = {{"X-Timestamp", "1700000000"},
                       {"X-App-Id", "kelvado"},
                       {"X-Sign", "0123456789abcdef0123456789abcdef"},
                       {"Content-Type", "application/json"},
                       {"Authorization", "Bearer token-value"},
                       {"X-Empty", ""}};
    WebResult result = web.SendAndWait(request);
    ASSERT_TRUE(result.Success()) << result.error;
    EXPECT_EQ(result.body, "ok");

    std::vector<std::string> lines = capture.HeaderLines();
    std::vector<std::string> callerLines;
    for (const auto& line : lines) {
        // The client adds these two itself, so they are set aside and the rest must match the
        // caller's list exactly. Calling rfind with position 0 tests for a prefix.
        if (line.rfind("Host: ", 0) == 0 || line.rfind("Content-Length: ", 0) == 0) continue;
        callerLines.push_back(line);
    }
    EXPECT_THAT(callerLines, ElementsAre("X-Timestamp: 1700000000", "X-App-Id: kelvado",
                                         "X-Sign: 0123456789abcdef0123456789abcdef", "Content-Type: application/json",
                                         "Authorization: Bearer token-value", "X-Empty:"));
    // The body {"a":1} is 7 bytes long.
    EXPECT_THAT(lines, ::testing::Contains("Content-Length: 7"));
    // Eight lines in all: the six set above and the two set aside.
    EXPECT_EQ(lines.size(), callerLines.size() + 2);
    EXPECT_EQ(capture.Body(), "{\"a\":1}");
    EXPECT_EQ(capture.Head().rfind("POST /capture HTTP/1.1\r\n", 0), 0u);
}

TEST_F(WebRequestTest, AGetCarriesNoBodyAndNoHeadersOfItsOwn) {
    CapturingServer capture;
    WebResult result = web.SendAndWait(WithHeaders(Request(capture.Url()), {{"X-App-Id", "kelvado"}}));
    ASSERT_TRUE(result.Success()) << result.error;
    std::vector<std::string> lines = capture.HeaderLines();
    // Two lines in total leave no room for a Content-Length or for client defaults such as
    // User-Agent or Accept.
    ASSERT_EQ(lines.size(), 2u);
    // The port differs from run to run, so only the text up to it is compared.
    EXPECT_EQ(lines[0].rfind("Host: 127.0.0.1:", 0), 0u);
    EXPECT_EQ(lines[1], "X-App-Id: kelvado");
    EXPECT_EQ(capture.Head().rfind("GET /capture HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(capture.Body(), "");
}

TEST_F(WebRequestTest, AServerThatNeverAnswersTimesOut) {
    SilentServer silent;
    // The one-second limit is what ends this request, since the server sends nothing. With no
    // response there is no status either, and statusCode stays 0.
    WebResult result = web.SendAndWait(Request(silent.Url(), "GET", "", 1));
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.statusCode, 0);
    EXPECT_THAT(result.error, HasSubstr("timed out"));
    EXPECT_FALSE(result.Success());
}

TEST_F(WebRequestTest, ARefusedConnectionIsAnErrorValue) {
    int port = 0;
    ::close(ListenOnLoopback(&port));  // the port is free again: nothing listens there
    WebResult result = web.SendAndWait(Request("http://127.0.0.1:" + std::to_string(port) + "/", "GET", "", 5));
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.statusCode, 0);
    // The first letter is left out so that "Connect" and "connect" both match.
    EXPECT_THAT(result.error, HasSubstr("onnect"));
}

TEST_F(WebRequestTest, MalformedRequestsAreNotSentAndFailAtTheNextPoll) {
    CapturingServer capture;
    // In order: a header value with a line break, a header name with a space, a method that
    // carries a request line, an empty method, an empty URL, and two schemes other than HTTP.
    const WebRequest cases[] = {
        WithHeaders(Request(capture.Url()), {{"X-Sign", "abc\r\nX-Injected: 1"}}),
        WithHeaders(Request(capture.Url()), {{"Bad Name", "v"}}),
        Request(capture.Url(), "GET /other HTTP/1.1\r\n"),
        Request(capture.Url(), ""),
        Request(""),
        Request("file:///etc/passwd"),
        Request("ftp://127.0.0.1/"),
    };
    for (const auto& request : cases) {
        std::optional<WebResult> result;
        // The handle has to stay in scope while polling, since destroying it would stop the
        // transfer and its callback.
        WebRequestHandle handle = web.Send(request, [&](WebResult r) { result = std::move(r); });
        // Even a request that is refused outright reports through a poll, so callers can rely on
        // the callback not running inside Send.
        EXPECT_FALSE(result.has_value());
        ASSERT_TRUE(PollUntil(web, [&] { return result.has_value(); })) << request.url;
        EXPECT_FALSE(result->completed);
        EXPECT_EQ(result->statusCode, 0);
        EXPECT_THAT(result->error, Not(IsEmpty()));
    }
    // The first four cases point at the recording server; an empty head shows that no bytes from
    // them reached it.
    EXPECT_EQ(capture.Head(), "");
}

TEST_F(WebRequestTest, RedirectsAreReturnedNotFollowed) {
    WebResult result = web.SendAndWait(Request(http.Url("/moved")));
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.statusCode, 302);
    // Following the redirect would have reached /hello and raised this count.
    EXPECT_EQ(helloHits, 0);
}

TEST_F(WebRequestTest, SeveralRequestsAreInFlightAtOnce) {
    std::vector<WebResult> results;
    // Keeps the handles alive until the results are in, because dropping one stops its transfer.
    std::vector<WebRequestHandle> handles;
    for (int i = 0; i < 3; ++i) {
        // The 10-second limit is longer than the handler's 5-second wait, so requests that fail to
        // overlap show up as a 500 and not as a time-out.
        handles.push_back(web.Send(Request(http.Url("/together"), "GET", "", 10),
                                   [&](WebResult r) { results.push_back(std::move(r)); }));
    }
    EXPECT_EQ(web.PendingCount(), 3u);
    ASSERT_TRUE(PollUntil(web, [&] { return results.size() == 3; }));
    for (const auto& result : results) {
        EXPECT_EQ(result.statusCode, 200);
        EXPECT_EQ(result.body, "together");
    }
}

TEST_F(WebRequestTest, ACallbackMaySendTheNextRequest) {
    std::vector<std::string> bodies;
    // Lives outside the callback: a handle local to the lambda would be destroyed on return and
    // stop the second transfer.
    WebRequestHandle second;
    WebRequestHandle first = web.Send(Request(http.Url("/hello")), [&](WebResult r) {
        bodies.push_back(r.body);
        // Runs while the manager is delivering the first result, so Send must work from inside
        // Poll.
        second = web.Send(Request(http.Url("/missing")), [&](WebResult r2) { bodies.push_back(r2.body); });
    });
    ASSERT_TRUE(PollUntil(web, [&] { return bodies.size() == 2; }));
    EXPECT_THAT(bodies, ElementsAre("hello, player", "{\"error\":\"no such thing\"}"));
}

TEST_F(WebRequestTest, AnAbortedTransferNeverCallsBack) {
    SilentServer silent;
    // Three transfers stopped three ways: Abort, destroying the handle, assigning over it.
    std::vector<int> called;
    // Held by pointer so that one handle can be destroyed on its own while the others live on.
    std::vector<std::unique_ptr<WebRequestHandle>> handles;
    for (int i = 0; i < 3; ++i) {
        handles.push_back(std::make_unique<WebRequestHandle>(
            web.Send(Request(silent.Url(), "GET", "", 1), [&called, i](WebResult) { called.push_back(i); })));
    }
    // About 100 ms of polling gets the transfers under way before they are stopped.
    for (int i = 0; i < 20; ++i) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // All three must still be pending here, or the stops below would prove nothing.
    for (const auto& handle : handles) ASSERT_TRUE(handle->IsPending());
    handles[0]->Abort();
    handles[1].reset();
    *handles[2] = WebRequestHandle();
    EXPECT_FALSE(handles[0]->IsPending());
    EXPECT_EQ(web.PendingCount(), 0u);
    // Past the time-out the transfers would have reported, had they still existed.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1300);
    while (std::chrono::steady_clock::now() < until) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_THAT(called, IsEmpty());
}

TEST_F(WebRequestTest, ADetachedTransferStillCallsBack) {
    bool called = false;
    // Send returns a temporary handle. Without Detach, its destruction at the end of the statement
    // would stop the transfer.
    web.Send(Request(http.Url("/hello")), [&](WebResult r) { called = r.Success(); }).Detach();
    ASSERT_TRUE(PollUntil(web, [&] { return called; }));
}

TEST_F(WebRequestTest, ACallbackMayAbortAnotherFinishedTransfer) {
    int calls = 0;
    // Declared before both sends, so each callback can reach the other's handle. Both are assigned
    // before the first poll, so neither callback meets one that is still empty.
    WebRequestHandle a, b;
    a = web.Send(Request(http.Url("/hello")), [&](WebResult) {
        ++calls;
        b.Abort();
    });
    b = web.Send(Request(http.Url("/hello")), [&](WebResult) {
        ++calls;
        a.Abort();
    });
    // Whichever callback runs first aborts the other transfer, so the pending count reaches zero
    // after a single call.
    ASSERT_TRUE(PollUntil(web, [&] { return web.PendingCount() == 0; }));
    // More polls would bring out a result already queued for the aborted transfer, for instance
    // when both responses came in together.
    for (int i = 0; i < 10; ++i) web.Poll();
    EXPECT_EQ(calls, 1);
}

TEST(WebRequestManagerLifetimeTest, DestroyingTheManagerReleasesEverything) {
    SilentServer silent;
    bool called = false;
    // Declared outside the inner block so that it outlives the manager.
    WebRequestHandle handle;
    {
        WebRequestManager web;
        // The silent server keeps this transfer open, so it is still unfinished when the manager
        // is destroyed.
        handle = web.Send(Request(silent.Url()), [&](WebResult) { called = true; });
        web.Poll();
    }
    EXPECT_FALSE(handle.IsPending());
    handle.Abort();  // the manager is gone: nothing to do, nothing to crash
    EXPECT_FALSE(called);
}

// Members are declared in the order they depend on each other: the directory, the certificate
// files in it, the server that loads them, and the manager. Destruction runs in reverse, so the
// manager's connections close before the server stops, and the files go last.
class WebRequestTlsTest : public ::testing::Test {
protected:
    TempDir dir;
    engine::testing::TestCertificate certificate = engine::testing::WriteSelfSignedCertificate(dir.Path());
    LoopbackServer https{std::make_unique<httplib::SSLServer>(certificate.certificatePath.c_str(),
                                                              certificate.privateKeyPath.c_str()),
                         "https"};
    WebRequestManager web;

    void SetUp() override {
        ASSERT_TRUE(https->is_valid());
        https->Get("/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    }
};

TEST_F(WebRequestTlsTest, AnUntrustedCertificateIsRejected) {
    // No CA bundle is given, so nothing vouches for the self-signed certificate. The exchange must
    // fail before a response is read, which leaves the status at 0 and the body empty.
    WebResult result = web.SendAndWait(Request(https.Url("/secure"), "GET", "", 10));
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.statusCode, 0);
    EXPECT_EQ(result.body, "");
    EXPECT_THAT(result.error, HasSubstr("certificate"));
}

TEST_F(WebRequestTlsTest, TheConfiguredCaBundleIsTrusted) {
    // The default certificate covers both hosts, the address through its IP entry and localhost
    // through its DNS entry. Being self-signed, it also serves as the bundle that trusts it.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        WebResult result = web.SendAndWait(
            WithCaBundle(Request(https.Url("/secure", host), "GET", "", 10), certificate.certificatePath));
        EXPECT_TRUE(result.Success()) << host << ": " << result.error;
        EXPECT_EQ(result.body, "secret");
    }
}

TEST_F(WebRequestTlsTest, TheCertificateMustNameTheHost) {
    // Trusted, but issued for another name than the one connected to.
    auto other = engine::testing::WriteSelfSignedCertificate(dir.Path(), "example.invalid", "DNS:example.invalid", "other-");
    LoopbackServer elsewhere{std::make_unique<httplib::SSLServer>(other.certificatePath.c_str(), other.privateKeyPath.c_str()),
                             "https"};
    elsewhere->Get("/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    WebResult result =
        web.SendAndWait(WithCaBundle(Request(elsewhere.Url("/secure"), "GET", "", 10), other.certificatePath));
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.body, "");
    EXPECT_THAT(result.error, HasSubstr("name"));
}

}  // namespace
}  // namespace engine
