#pragma once
// The engine log: info, warning and error lines, formatted with positional placeholders and
// written to every attached sink (stderr, a log file, a capture in tests). Thread-safe; lines
// reach the sinks in the order they were logged.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Format.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string message;
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

class Log {
public:
    static void Write(LogLevel level, std::string message);

    static void Info(std::string message) { Write(LogLevel::Info, std::move(message)); }
    static void Warning(std::string message) { Write(LogLevel::Warning, std::move(message)); }
    static void Error(std::string message) { Write(LogLevel::Error, std::move(message)); }

    template <class A0, class... A>
    static void Info(std::string_view format, const A0& a0, const A&... args) {
        Write(LogLevel::Info, Format(format, a0, args...));
    }
    template <class A0, class... A>
    static void Warning(std::string_view format, const A0& a0, const A&... args) {
        Write(LogLevel::Warning, Format(format, a0, args...));
    }
    template <class A0, class... A>
    static void Error(std::string_view format, const A0& a0, const A&... args) {
        Write(LogLevel::Error, Format(format, a0, args...));
    }

    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    // Whether lines also go to stderr (on by default; tests and headless runs may turn it off).
    static void SetStderrEnabled(bool enabled);
};

// Rewrites a line before a sink stores it, so that what outlives the run (the log file) holds
// no credential. The game supplies the rules; the engine knows none.
class ILogRedactor {
public:
    virtual ~ILogRedactor() = default;
    virtual std::string Redact(std::string_view message) const = 0;
};

struct FileLogOptions {
    // A line that would take the file past this size first moves it to "<path>.1" (replacing
    // the one there) and starts the file afresh, so at most two files of about this size exist.
    std::size_t maxBytes = 1024 * 1024;
    std::shared_ptr<const ILogRedactor> redactor;  // none: lines are stored as logged
};

// Appends every line to a file (created with owner-only permissions), flushed per line.
class FileLogSink : public ILogSink {
public:
    explicit FileLogSink(std::string path, FileLogOptions options = {});
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    void Write(const LogLine& line) override;
    bool IsOpen() const { return _file != nullptr; }

private:
    void Open();
    void Rotate();

    std::string _path;
    FileLogOptions _options;
    std::FILE* _file = nullptr;
    std::size_t _size = 0;  // bytes in the current file
};

// Collects lines while it lives; tests assert on them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> _sink;
};

}  // namespace engine
