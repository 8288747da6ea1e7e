/*
 * Formats log lines and delivers them either to a sink or to stdout. Without a sink, callers
 * append to a shared buffer under the mutex and a writer thread swaps that buffer out and prints
 * it unlocked, so a slow stdout does not hold the lock. One condition variable serves both
 * directions: the writer waits for text or closing, and callers wait for room. Destruction lets
 * the writer drain the buffer before joining it.
 */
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

// Past this much unwritten output (stdout not read), a request waits for the writer.
constexpr std::size_t kMaxPendingBytes = 4 * 1024 * 1024;

ServerLog::ServerLog(Sink sink) : _sink(std::move(sink)) {
    // The thread starts in the constructor body, when the mutex, condition variable and buffer it
    // uses already exist.
    if (!_sink) _writer = std::thread([this] { WriteOut(); });
}

ServerLog::~ServerLog() {
    {
        // Setting the flag under the mutex keeps the writer from missing it between testing its
        // condition and going to sleep.
        std::lock_guard lock(_mutex);
        _closing = true;
    }
    _changed.notify_all();
    if (_writer.joinable()) _writer.join();
}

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
    std::unique_lock lock(_mutex);
    // The sink runs with the mutex held, which keeps lines from different threads apart. A sink
    // that logs to the same object would deadlock.
    if (_sink) {
        _sink(line);
        return;
    }
    // Room is tested before the append, so the buffer can pass the limit by at most one line.
    _changed.wait(lock, [this] { return _pending.size() < kMaxPendingBytes; });
    // The writer sleeps just when the buffer is empty, so only the append that ends that state has
    // to wake it.
    const bool wake = _pending.empty();
    _pending.append(line).push_back('\n');
    lock.unlock();
    if (wake) _changed.notify_all();
}

void ServerLog::WriteOut() {
    std::string batch;
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [this] { return _closing || !_pending.empty(); });
        if (_pending.empty()) return;  // closing, and everything written
        // Swapping takes all pending lines at once and gives callers the cleared old batch to
        // fill, reusing its storage.
        batch.swap(_pending);
        lock.unlock();
        _changed.notify_all();  // a writer held back by a full buffer may go on
        std::fwrite(batch.data(), 1, batch.size(), stdout);
        std::fflush(stdout);
        // Without this the next swap would put lines already printed back into the buffer.
        batch.clear();
        lock.lock();
    }
}

}  // namespace kelvado::server
