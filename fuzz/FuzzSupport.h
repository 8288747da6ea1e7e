#pragma once
// What the fuzz targets share: the input as text, a scratch folder for targets that read files,
// and a check that stops the run (libFuzzer and the replay both report an abort as a crash)
// when a property every input must keep is broken.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace kelvado_fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

#define KELVADO_FUZZ_CHECK(condition) \
    do {                              \
        if (!(condition)) ::kelvado_fuzz::Broken(#condition); \
    } while (false)

// The log lines are still formatted (that is code under test); only their printing is skipped,
// as it would drown libFuzzer's own output. KELVADO_FUZZ_LOG=1 keeps them.
inline void QuietLog() {
    const char* keep = std::getenv("KELVADO_FUZZ_LOG");
    if (!keep || std::string_view(keep) != "1") engine::Log::SetStderrEnabled(false);
}

// The App every target runs in, as the game does: a wall clock stopped at a fixed instant, so
// that a run is the same each time, and the log quiet.
struct FuzzApp {
    static constexpr std::int64_t kNowUnixSeconds = 1'766'620'800;  // 2025-12-25 00:00 UTC

    engine::App app;

    FuzzApp() {
        QuietLog();
        auto clock = std::make_shared<engine::ManualWallClock>();
        clock->SetUnixSeconds(kNowUnixSeconds);
        app.SetWallClock(std::move(clock));
    }
};

// A fresh folder under $TMPDIR (default /tmp) for the life of the process, removed at exit.
// Point TMPDIR at /dev/shm for faster runs of targets that write files.
class ScratchDirectory {
public:
    ScratchDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/kelvado-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) Broken("cannot create the scratch folder");
        _root = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& Root() const { return _root; }
    std::string Path(std::string_view name) const { return _root + "/" + std::string(name); }

    // Removes everything inside, keeping the folder.
    void Empty() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(_root, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

    // Writes the bytes as they are (no sync: the scratch folder need not survive a crash).
    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) Broken("cannot write into the scratch folder");
    }

private:
    std::string _root;
};

}  // namespace kelvado_fuzz
