/*
 * Locates the resource folder and reads text files below it. DefaultRoot picks a folder from the
 * environment, the executable's location or a build-time path, and the constructor trims whichever
 * root it is given. LoadText depends on FindTextFile to vet the relative path and choose the
 * extension, then reads the whole file into a string. A missing file gives an absent value
 * silently, while refused paths and failed reads are also logged.
 */
#include "engine/platform/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

#ifndef KELVADO_SOURCE_ASSETS_DIR
#define KELVADO_SOURCE_ASSETS_DIR ""
#endif

namespace engine {
namespace {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ExecutableDirectory() {
    std::array<char, 4096> buffer{};
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string exe(buffer.data(), static_cast<size_t>(length));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

bool IsSafeResourcePath(std::string_view path) {
    // A zero byte would end the path early in the C file calls, which would then look up a shorter
    // name than the one given.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // Only a whole component counts: "a/../b" is refused, "a/..b" is not. For "a/b" start
        // takes the values 0, 2 and 4, and the loop ends there because 4 exceeds the length 3.
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// "assets//" becomes "assets", while the size check leaves a root of "/" as it is.
Resources::Resources(std::string root) : _root(std::move(root)) {
    while (_root.size() > 1 && _root.back() == '/') _root.pop_back();
}

std::string Resources::DefaultRoot() {
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("KELVADO_ASSETS"); env != nullptr && env[0] != '\0') {
        candidates.emplace_back(env);
    }
    if (std::string exeDir = ExecutableDirectory(); !exeDir.empty()) {
        candidates.push_back(exeDir + "/../share/kelvado-puzzle/Resources");
        candidates.push_back(exeDir + "/assets/Resources");
        candidates.push_back(exeDir + "/../assets/Resources");
        candidates.push_back(exeDir + "/../../assets/Resources");
    }
    candidates.emplace_back(KELVADO_SOURCE_ASSETS_DIR);
    for (const auto& candidate : candidates) {
        if (IsDirectory(candidate)) return candidate;
    }
    // The build-time path is added unconditionally, so the list has at least one element here.
    return candidates.back();
}

std::optional<std::string> Resources::FindTextFile(std::string_view path) const {
    if (!IsSafeResourcePath(path)) {
        Log::Error("Resources: refusing resource path '{0}'", path);
        return std::nullopt;
    }
    const std::string base = _root + "/" + std::string(path);
    // The order decides between files of the same name: a.json wins over a.txt.
    for (const char* extension : {".json", ".txt", ""}) {
        std::string candidate = base + extension;
        if (IsRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    std::optional<std::string> file = FindTextFile(path);
    if (!file) return std::nullopt;
    int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("Resources: cannot open '{0}': {1}", *file, std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal arriving before any data is no failure, so the read is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            Log::Error("Resources: cannot read '{0}': {1}", *file, std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        // Zero means end of file; a short read merely leads to another round.
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

}  // namespace engine
