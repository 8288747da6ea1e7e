#pragma once
// The server's log: start-up notices, warnings and one line per request (method, path
// without query, status, envelope code, duration, user id). Request bodies, query strings and
// headers are never logged, so tokens, signatures, secrets and gift codes cannot leak here.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace kelvado::server {

class ServerLog {
public:
    using Sink = std::function<void(const std::string& line)>;
    // Without a sink, lines go to stdout, flushed one by one.
    explicit ServerLog(Sink sink = nullptr);

    void Info(std::string_view message);
    void Warning(std::string_view message);
    void Request(std::string_view method, std::string_view path, int status, int code, double durationMs,
                 std::string_view userId);

private:
    void Write(const std::string& line);

    Sink _sink;
    std::mutex _mutex;
};

}  // namespace kelvado::server
