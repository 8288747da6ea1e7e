#include "server/ServerLog.h"

#include <cstdio>

namespace kelvado::server {

ServerLog::ServerLog(Sink sink) : _sink(std::move(sink)) {}

void ServerLog::Info(std::string_view message) { Write("kelvado-server: " + std::string(message)); }

void ServerLog::Warning(std::string_view message) { Write("kelvado-server: warning: " + std::string(message)); }

void ServerLog::Request(std::string_view method, std::string_view path, int status, int code, double durationMs,
                        std::string_view userId) {
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.2f", durationMs);
    std::string line = "kelvado-server: request method=";
    line.append(method).append(" path=").append(path);
    line.append(" status=").append(std::to_string(status));
    line.append(" code=").append(std::to_string(code));
    line.append(" duration_ms=").append(duration);
    line.append(" user=").append(userId.empty() ? std::string_view("-") : userId);
    Write(line);
}

void ServerLog::Write(const std::string& line) {
    std::lock_guard lock(_mutex);
    if (_sink) {
        _sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace kelvado::server
