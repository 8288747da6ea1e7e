#include "server/ServerLog.h"

#include "server/RequestBody.h"

#include <cstdio>

namespace kelvado::server {
namespace {

bool Printable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

// A JSON string of the bytes: printable ASCII kept, the rest as \u00NN escapes of the byte.
void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(char(c));
        } else if (Printable(c)) {
            out.push_back(char(c));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out.append(escaped);
        }
    }
    out.push_back('"');
}

}  // namespace

std::string EscapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c == '\\') {
            out.append("\\\\");
        } else if (Printable(c)) {
            out.push_back(char(c));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(c));
            out.append(escaped);
        }
    }
    return out;
}

ServerLog::ServerLog(Sink sink) : _sink(std::move(sink)) {}

void ServerLog::Info(std::string_view message) { Write("kelvado-server: " + std::string(message)); }

void ServerLog::Warning(std::string_view message) { Write("kelvado-server: warning: " + EscapeLogText(message)); }

void ServerLog::Request(const RequestLogEntry& entry) {
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.2f", entry.durationMs);
    std::string line = "{\"time\":";
    AppendJsonString(line, FormatUtc(entry.time));
    line.append(",\"method\":");
    AppendJsonString(line, entry.method);
    line.append(",\"path\":");
    AppendJsonString(line, entry.path);
    line.append(",\"status\":").append(std::to_string(entry.status));
    line.append(",\"code\":").append(std::to_string(entry.code));
    line.append(",\"duration_ms\":").append(duration);
    line.append(",\"user\":");
    if (entry.userId.empty())
        line.append("null");
    else
        AppendJsonString(line, entry.userId);
    line.push_back('}');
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
