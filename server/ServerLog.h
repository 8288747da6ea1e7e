#pragma once
// The server's log: start-up notices and warnings (escaped, as they may quote a request or a
// file) as text lines, and one JSON object per
// request (time, method, path as received without its query, status, envelope code, duration,
// user id). Request bodies, query strings and headers are never logged, so tokens, signatures,
// secrets and gift codes cannot leak here; every field is escaped, so no request can write a
// line break or a control character into the log.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace kelvado::server {

struct RequestLogEntry {
    std::string_view method;
    std::string_view path;
    int status = 0;
    int code = 0;
    double durationMs = 0;
    std::string_view userId;  // empty: no signed-in user
    std::int64_t time = 0;    // Unix seconds
};

class ServerLog {
public:
    using Sink = std::function<void(const std::string& line)>;
    // A sink gets each line at once, on the calling thread. Without one, lines go to stdout
    // from a writer thread of the log's own, in order, so that no request waits on the output;
    // the destructor writes what is left.
    explicit ServerLog(Sink sink = nullptr);
    ~ServerLog();
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    void Info(std::string_view message);
    void Warning(std::string_view message);
    void Request(const RequestLogEntry& entry);

private:
    void Write(const std::string& line);
    void WriteOut();

    Sink _sink;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::string _pending;  // lines not yet written to stdout
    bool _closing = false;
    std::thread _writer;
};

// Printable ASCII as it is; every other byte (controls, DEL, bytes of UTF-8) as \xNN, and a
// backslash doubled, so the text reads back unambiguously and stays on one line.
std::string EscapeLogText(std::string_view text);

}  // namespace kelvado::server
