/*
 * Carries log lines from the static Log calls to stderr and the registered sinks, and supplies two
 * sinks, one appending to a size-limited file and one collecting lines in memory. The sink list
 * and the stderr switch live in one process-wide state behind a single mutex. Write holds that
 * mutex while the sinks run, so a sink must not call back into Log. The file sink has no lock of
 * its own and relies on this for its size count and rotation.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<ILogSink>> sinks;
    bool stderrEnabled = true;
};

// The one process log, as the original engine had; built on first use so logging works from
// static initialisers and from any thread.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Info";
}

void Log::Write(LogLevel level, std::string message) {
    LogLine line{level, std::move(message)};
    auto& state = State();
    // Held through the stderr output and the whole sink loop, so that all sinks see lines in the
    // same order. The mutex is not recursive: a sink that logs, adds or removes a sink from its
    // Write would lock it twice.
    std::lock_guard lock(state.mutex);
    if (state.stderrEnabled) {
        const char* tag = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "I ";
        std::fprintf(stderr, "%s%s\n", tag, line.message.c_str());
    }
    for (auto& sink : state.sinks) sink->Write(line);
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Compares by pointer, so a sink added twice loses both entries and an unknown one changes
    // nothing. Because of the lock, no Write from the log is still running in the sink once this
    // returns.
    std::erase(state.sinks, sink);
}

void Log::SetStderrEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

FileLogSink::FileLogSink(std::string path, FileLogOptions options) : _path(std::move(path)), _options(std::move(options)) {
    Open();
}

FileLogSink::~FileLogSink() {
    if (_file) std::fclose(_file);
}

void FileLogSink::Open() {
    // The 0600 mode applies only when the file is created; an existing file keeps its permissions.
    int fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st {};
    // Starts from the existing length, so content left by an earlier run counts towards the limit.
    _size = ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    _file = ::fdopen(fd, "a");
    // A failed fdopen does not take over the descriptor, so it is closed here.
    if (!_file) ::close(fd);
}

// The sink cannot log its own failures (it runs inside the log); a file that cannot be reopened
// leaves the sink closed and the lines on stderr.
void FileLogSink::Rotate() {
    std::fclose(_file);
    // Cleared so that a failed Open leaves the sink closed and the destructor does not close the
    // same stream twice.
    _file = nullptr;
    const std::string previous = _path + ".1";
    // If the move fails the full file is deleted instead; otherwise Open would go on appending to
    // it.
    if (::rename(_path.c_str(), previous.c_str()) != 0) ::unlink(_path.c_str());
    Open();
}

void FileLogSink::Write(const LogLine& line) {
    if (!_file) return;
    // Redacted before the text is measured, so the size check counts the bytes that are stored.
    const std::string message = _options.redactor ? _options.redactor->Redact(line.message) : line.message;
    const std::string text = std::string("[") + ToString(line.level) + "] " + message + "\n";
    // With maxBytes 100 and 90 bytes stored, a 10-byte text still fits and an 11-byte one rotates.
    // An empty file never rotates, so a single line longer than the limit is written whole.
    if (_size > 0 && _size + text.size() > _options.maxBytes) {
        Rotate();
        if (!_file) return;
    }
    std::fwrite(text.data(), 1, text.size(), _file);
    std::fflush(_file);
    _size += text.size();
}

// Needs its own mutex because Lines and Clear reach the vector without holding the log's mutex.
struct LogCapture::Sink : ILogSink {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
    void Write(const LogLine& line) override {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    }
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) { Log::AddSink(_sink); }
LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_sink->mutex);
    return _sink->lines;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : Lines())
        if (l.level == level) out.push_back(l.message);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.message.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == level && l.message.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    auto lines = Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_sink->mutex);
    _sink->lines.clear();
}

}  // namespace engine
