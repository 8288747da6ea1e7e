#pragma once
// One client connection of the HttpServer, driven by Asio completions on its own strand:
// TLS handshake, then for each request an idle wait, the header, the body (each under its
// time-out and size limit), the handler, and the answer. Internal to HttpServer.

#include "server/HttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <memory>
#include <optional>

namespace kelvado::server {

class HttpConnection;

// What a connection needs from its server.
class ConnectionOwner {
public:
    virtual const HttpServerSettings& Settings() const = 0;
    virtual const HttpHandlers& Handlers() const = 0;
    virtual bool Stopping() const = 0;
    // Called once from the connection's destructor.
    virtual void Forget(HttpConnection* connection) = 0;

protected:
    ~ConnectionOwner() = default;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(ConnectionOwner& owner, boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls);
    ~HttpConnection();

    void Start();
    boost::asio::any_io_executor Executor() { return _stream.get_executor(); }
    // The server stops: close now when no request is in flight, else after its answer.
    void Stop();

private:
    enum class Phase { Handshake, Idle, Header, InFlight, Closing };
    using Stream = boost::beast::ssl_stream<boost::beast::tcp_stream>;
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

    void WaitForRequest();
    void ReadHeader();
    void OnHeader(boost::beast::error_code ec);
    void ReadBody();
    void OnBody(boost::beast::error_code ec);
    void Reject(int status);
    void Answer(HttpResponse response, bool keepAlive, bool headOnly);
    void OnWritten(boost::beast::error_code ec, bool keepAlive);
    void CloseGracefully();
    void Drain();
    // The time-out of the phase that begins: the connection is closed when it passes.
    void ExpireAfter(int ms);
    void CloseNow();

    ConnectionOwner& _owner;
    Stream _stream;
    boost::beast::flat_buffer _buffer;
    std::optional<Parser> _parser;
    Phase _phase = Phase::Handshake;
    bool _closeAfterAnswer = false;
    unsigned _version = 11;  // of the request being answered
    std::shared_ptr<void> _pendingWrite;  // the message being written, kept alive until it is
    char _drain[4096];
};

}  // namespace kelvado::server
