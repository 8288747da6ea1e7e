/*
 * Serves one TLS client as a chain of asynchronous steps, where each completion starts the next:
 * header, body, handler, answer, then back to waiting for another request. _phase is the shared
 * state: Closing makes late completions return without acting, and InFlight makes Stop() leave the
 * request to finish. The callbacks hold a shared_ptr to the connection, so it lives as long as an
 * operation is pending and is destroyed when the last one lets go. A deadline is set before the
 * operations it is meant to cover.
 */
#include "server/HttpConnection.h"

#include <algorithm>
#include <chrono>

namespace kelvado::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using std::chrono::milliseconds;

// How long a closing connection is still read from, so that a client still sending the
// request we refused gets our answer instead of a reset.
constexpr int kLingerMs = 1000;

// Goes by category, as the parser reports many kinds of bad syntax that all deserve a 400. The two
// excluded codes belong to the same category but mean that the peer stopped sending. The
// size-limit codes belong to it too, so callers must test for those first.
bool IsMalformed(const beast::error_code& ec) {
    return ec.category() == http::make_error_code(http::error::bad_target).category() &&
           ec != http::error::end_of_stream && ec != http::error::partial_message;
}

}  // namespace

HttpConnection::HttpConnection(ConnectionOwner& owner, asio::ip::tcp::socket socket, asio::ssl::context& tls)
    : _owner(owner), _stream(beast::tcp_stream(std::move(socket)), tls) {}

HttpConnection::~HttpConnection() { _owner.Forget(this); }

void HttpConnection::Start() {
    // The header time-out covers the handshake too: a client that connects and stays silent
    // is closed as soon as one that sent half a header.
    ExpireAfter(_owner.Settings().headerTimeoutMs);
    _stream.async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](beast::error_code ec) {
        if (self->_phase == Phase::Closing) return;
        if (ec || self->_closeAfterAnswer) return self->CloseNow();
        // Skips WaitForRequest so that the deadline set before the handshake keeps running through
        // the first header.
        self->ReadHeader();
    });
}

// InFlight begins once a header is complete, so a request whose body is still arriving also gets
// its answer. The flag then makes Answer() turn keep-alive off.
void HttpConnection::Stop() {
    _closeAfterAnswer = true;
    if (_phase != Phase::InFlight) CloseNow();
}

void HttpConnection::WaitForRequest() {
    _phase = Phase::Idle;
    if (_closeAfterAnswer) return CloseGracefully();
    // Bytes of a pipelined request may have been read along with the previous one. Waiting on the
    // socket here could wait for data that has already arrived.
    if (_buffer.size() > 0) {
        ExpireAfter(_owner.Settings().headerTimeoutMs);
        return ReadHeader();
    }
    // The header's clock starts with its first byte; until then the idle time-out applies.
    ExpireAfter(_owner.Settings().idleTimeoutMs);
    _stream.async_read_some(_buffer.prepare(4096), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
        if (self->_phase == Phase::Closing) return;
        if (ec) return self->CloseNow();
        // Prepared bytes become readable only once committed; ReadHeader then parses them before
        // it reads more.
        self->_buffer.commit(n);
        self->ExpireAfter(self->_owner.Settings().headerTimeoutMs);
        self->ReadHeader();
    });
}

void HttpConnection::ReadHeader() {
    _phase = Phase::Header;
    const auto& settings = _owner.Settings();
    // A parser handles a single message, so each request needs a new one.
    _parser.emplace();
    // Beast takes this limit as 32 bits; clamping keeps a larger setting from wrapping round to a
    // small one.
    _parser->header_limit(std::uint32_t(std::min<std::size_t>(settings.maxHeaderBytes, UINT32_MAX)));
    _parser->body_limit(settings.maxBodyBytes);
    http::async_read_header(_stream, _buffer, *_parser,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
}

void HttpConnection::OnHeader(beast::error_code ec) {
    if (_phase == Phase::Closing) return;
    // A declared Content-Length over the limit fails here, before any of the body is read.
    if (ec == http::error::body_limit) return Reject(413);
    if (ec == http::error::header_limit) return Reject(431);
    if (IsMalformed(ec)) return Reject(400);
    if (ec) return CloseNow();
    _phase = Phase::InFlight;
    const auto& request = _parser->get();
    // Such a client holds its body back until it gets the interim 100, so reading first would
    // stall both sides. A request without a body needs no interim answer.
    if (beast::iequals(request[http::field::expect], "100-continue") && !_parser->is_done()) {
        auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, request.version());
        // async_write keeps only a reference to the message, so something must own it until the
        // completion runs.
        _pendingWrite = interim;
        ExpireAfter(_owner.Settings().writeTimeoutMs);
        http::async_write(_stream, *interim, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->_pendingWrite.reset();
            if (self->_phase == Phase::Closing) return;
            if (ec) return self->CloseNow();
            self->ReadBody();
        });
        return;
    }
    ReadBody();
}

void HttpConnection::ReadBody() {
    if (_parser->is_done()) return OnBody({});
    ExpireAfter(_owner.Settings().bodyTimeoutMs);
    // The parser holds a chunked body to the same limit as it grows, not once it is complete.
    http::async_read(_stream, _buffer, *_parser,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
}

void HttpConnection::OnBody(beast::error_code ec) {
    if (_phase == Phase::Closing) return;
    if (ec == http::error::body_limit) return Reject(413);
    if (IsMalformed(ec)) return Reject(400);
    if (ec) return CloseNow();
    // The handler may wait, so no deadline applies until Answer() sets the one for writing.
    beast::get_lowest_layer(_stream).expires_never();

    auto message = _parser->release();
    HttpRequest request;
    request.method = std::string(message.method_string());
    SetTarget(request, std::string_view(message.target().data(), message.target().size()));
    for (const auto& field : message)
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    request.body = std::move(message.body());
    // Read from the message because the default depends on the version: HTTP/1.1 stays open unless
    // told otherwise, HTTP/1.0 closes.
    const bool keepAlive = message.keep_alive();
    const bool headOnly = message.method() == http::verb::head;
    _version = message.version();
    Answer(_owner.Handlers().request(request), keepAlive, headOnly);
}

void HttpConnection::Reject(int status) {
    HttpRequest request;
    // Without a complete header the handler gets an empty request, and _version keeps its last
    // value, 11 at first.
    if (_parser && _parser->is_header_done()) {
        const auto& header = _parser->get();
        request.method = std::string(header.method_string());
        SetTarget(request, std::string_view(header.target().data(), header.target().size()));
        _version = header.version();
    }
    const auto& handlers = _owner.Handlers();
    HttpResponse response = handlers.rejection ? handlers.rejection(status, request) : HttpResponse{status, {}};
    // The rest of the request is never read, so the connection cannot carry another one.
    _closeAfterAnswer = true;
    Answer(std::move(response), false, false);
}

void HttpConnection::Answer(HttpResponse response, bool keepAlive, bool headOnly) {
    if (_phase == Phase::Closing) return;
    keepAlive = keepAlive && !_closeAfterAnswer && !_owner.Stopping();
    auto message = std::make_shared<http::response<http::string_body>>(http::int_to_status(unsigned(response.status)),
                                                                      _version);
    // int_to_status turns a number Beast does not know into "unknown"; setting the integer again
    // keeps the number itself.
    message->result(unsigned(response.status));
    message->set(http::field::server, "kelvado-server");
    message->set(http::field::content_type, response.contentType);
    message->body() = std::move(response.body);
    message->keep_alive(keepAlive);
    // Sets Content-Length from the body, so it must come after the body is filled and before a
    // HEAD answer drops it: a 12-byte body still announces 12, with no bytes following.
    message->prepare_payload();
    if (headOnly) message->body().clear();
    _pendingWrite = message;
    // A client that does not take its answer within the time-out loses the connection.
    ExpireAfter(_owner.Settings().writeTimeoutMs);
    http::async_write(_stream, *message, [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
        self->OnWritten(ec, keepAlive);
    });
}

void HttpConnection::OnWritten(beast::error_code ec, bool keepAlive) {
    _pendingWrite.reset();
    if (_phase == Phase::Closing) return;
    if (ec) return CloseNow();
    if (!keepAlive) return CloseGracefully();
    WaitForRequest();
}

// Only the sending side is shut down, so the client sees the end of the answer while its remaining
// bytes are still taken in.
void HttpConnection::CloseGracefully() {
    _phase = Phase::Closing;
    auto& tcp = beast::get_lowest_layer(_stream);
    beast::error_code ignored;
    tcp.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    ExpireAfter(std::min(kLingerMs, _owner.Settings().headerTimeoutMs));
    Drain();
}

// Discards raw bytes below the TLS layer until the client closes or the deadline passes. The
// deadline is not renewed here, so a client that keeps sending cannot prolong it.
void HttpConnection::Drain() {
    beast::get_lowest_layer(_stream).async_read_some(
        asio::buffer(_drain), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->CloseNow();
            self->Drain();
        });
}

void HttpConnection::ExpireAfter(int ms) { beast::get_lowest_layer(_stream).expires_after(milliseconds(ms)); }

// Closing cancels the pending operations; their completions find Closing and return, which
// releases their hold on the connection.
void HttpConnection::CloseNow() {
    _phase = Phase::Closing;
    beast::get_lowest_layer(_stream).close();
}

}  // namespace kelvado::server
