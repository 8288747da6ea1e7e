/*
 * Turns names into paths under one root and does the file work there with POSIX calls. Each public
 * operation that takes a path sends it through Resolve, which ends in Join and its name check,
 * before the system sees it. WriteAllText and CopyText both end in ReplaceFileAtomically, and
 * RemoveStaleTemporaryFiles recognises leftovers by the same infix and suffix length that function
 * builds its names from. The root string is the only state, fixed once the constructor has run.
 */
#include "engine/platform/DataDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr const char* AppFolderName = "kelvado-puzzle";

bool IsAbsoluteDirVariable(const char* value) { return value != nullptr && value[0] == '/'; }

// Splits on '/' and refuses anything that could leave the folder it is joined to.
bool IsSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // The system calls take C strings and stop at the first NUL, so the path opened would be
    // shorter than the name checked here.
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound is inclusive so that the end of the name closes the last part: "a/.." gives "a",
    // then ".." and is refused, while "a..b" passes because only a whole part counts.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return name.back() != '/';
}

void MakeDirectories(const std::string& path) {
    // Walk the prefixes so missing parents are created too, all owner-only.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        // For "/a/b" this makes "/a" at pos 2 and "/a/b" at pos 4, the end of the string; starting
        // at 1 skips the leading slash, which would give an empty prefix.
        if (pos != path.size() && path[pos] != '/') continue;
        std::string prefix = path.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            throw IoError::FromErrno("Cannot create directory", prefix, errno);
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw IoError::FromErrno("Cannot open directory", path, errno);
    // mkdir also reports EEXIST when a plain file has the name, so the loop alone does not prove
    // that the path is a folder.
    if (!S_ISDIR(st.st_mode)) throw IoError("Not a directory '" + path + "'");
}

std::string ParentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void WriteAll(int fd, std::string_view text, const std::string& path) {
    const char* data = text.data();
    size_t left = text.size();
    // write may accept only part of the text, so the loop moves on by what was taken and repeats a
    // call that a signal interrupted.
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw IoError::FromErrno("Cannot write", path, errno);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw IoError::FromErrno("Cannot open directory", dir, errno);
    int rc = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    if (rc != 0) throw IoError::FromErrno("Cannot sync directory", dir, err);
}

constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;  // the XXXXXX mkstemp fills in
// A write holds its temporary file for milliseconds; one this old belongs to no running write.
constexpr auto kStaleTemporaryAge = std::chrono::minutes(1);

// "<name>.tmp-" and six letters or digits, as ReplaceFileAtomically's mkstemp pattern makes.
bool IsTemporaryFileName(std::string_view name) {
    // At least one character must precede the infix, so the shortest match has 1 + 5 + 6 = 12
    // characters: "a.tmp-Ab12Cd" puts the infix at 12 - 6 - 5 = 1. The check also keeps that
    // subtraction from wrapping below zero.
    if (name.size() <= kTempInfix.size() + kTempSuffixLength) return false;
    const std::size_t infixAt = name.size() - kTempSuffixLength - kTempInfix.size();
    if (name.substr(infixAt, kTempInfix.size()) != kTempInfix) return false;
    for (char c : name.substr(infixAt + kTempInfix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Temp file, write, fsync, rename over the target, fsync the folder: a crash at any point leaves
// either the complete old file or the complete new one.
void ReplaceFileAtomically(const std::string& path, std::string_view text) {
    const std::string dir = ParentOf(path);
    // The temporary file sits beside its target because rename cannot cross file systems. mkstemp
    // overwrites the X's in this string, so from then on tempPath is the real name that rename and
    // unlink need.
    std::string tempPath = path + std::string(kTempInfix) + std::string(kTempSuffixLength, 'X');
    int fd = ::mkstemp(tempPath.data());
    if (fd < 0) throw IoError::FromErrno("Cannot create temporary file for", path, errno);
    try {
        WriteAll(fd, text, tempPath);
        // The data must be on disk before the rename; otherwise a crash could leave the new name
        // pointing at incomplete contents.
        if (::fsync(fd) != 0) throw IoError::FromErrno("Cannot sync", tempPath, errno);
        if (::close(fd) != 0) {
            // A descriptor whose close failed must not be closed again, so the handler below is
            // told there is none left.
            fd = -1;
            throw IoError::FromErrno("Cannot close", tempPath, errno);
        }
        fd = -1;
        if (::rename(tempPath.c_str(), path.c_str()) != 0) throw IoError::FromErrno("Cannot replace", path, errno);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        throw;
    }
    // The rename changes the folder, not the file, so it needs its own sync to survive a crash.
    SyncDirectory(dir);
}

}  // namespace

IoError IoError::FromErrno(const std::string& operation, const std::string& path, int errorNumber) {
    return IoError(operation + " '" + path + "': " + std::strerror(errorNumber));
}

std::string DefaultDataDirectoryPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsAbsoluteDirVariable(xdg)) {
        return std::string(xdg) + "/" + AppFolderName;
    }
    if (const char* home = std::getenv("HOME"); IsAbsoluteDirVariable(home)) {
        return std::string(home) + "/.local/share/" + AppFolderName;
    }
    throw IoError("Cannot find the data directory: neither XDG_DATA_HOME nor HOME is an absolute path");
}

// Trailing slashes go, so "/data/game//" is kept as "/data/game" and matches the single-slash
// prefix that Resolve compares with; a lone "/" stays.
DataDirectory::DataDirectory(std::string root) : _root(std::move(root)) {
    if (_root.empty()) throw IoError("The data directory path is empty");
    while (_root.size() > 1 && _root.back() == '/') _root.pop_back();
    MakeDirectories(_root);
}

std::string DataDirectory::Join(std::string_view name) const {
    if (!IsSafeRelativeName(name)) {
        throw IoError("Refusing file name '" + std::string(name) + "' outside the data directory '" + _root + "'");
    }
    return _root + "/" + std::string(name);
}

// With root "/data", both "a.json" and "/data/a.json" give "/data/a.json". The remainder after the
// prefix is checked again by Join, so "/data/../x" is refused as "../x", and another absolute path
// fails for its leading slash.
std::string DataDirectory::Resolve(std::string_view path) const {
    const std::string prefix = _root + "/";
    if (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix) {
        return Join(path.substr(prefix.size()));
    }
    return Join(path);
}

bool DataDirectory::Exists(std::string_view path) const {
    struct stat st {};
    // A folder, or a file that stat cannot reach, counts as absent; a refused name still throws
    // from Resolve.
    return ::stat(Resolve(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string DataDirectory::ReadAllText(std::string_view path) const {
    const std::string full = Resolve(path);
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw IoError::FromErrno("Cannot read", full, errno);
    std::string text;
    char buffer[16384];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            throw IoError::FromErrno("Cannot read", full, err);
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

void DataDirectory::WriteAllText(std::string_view path, std::string_view text) const {
    ReplaceFileAtomically(Resolve(path), text);
}

void DataDirectory::CopyText(std::string_view from, std::string_view to) const {
    // The source is read completely before the replacement starts, so a failed read leaves the
    // destination as it was.
    ReplaceFileAtomically(Resolve(to), ReadAllText(from));
}

bool DataDirectory::DeleteIfExists(std::string_view path) const {
    const std::string full = Resolve(path);
    if (::unlink(full.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    throw IoError::FromErrno("Cannot delete", full, errno);
}

int DataDirectory::RemoveStaleTemporaryFiles() const {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto staleBefore = fs::file_time_type::clock::now() - kStaleTemporaryAge;
    int removed = 0;
    // The error_code overloads keep the walk from throwing on file system errors; one that stops
    // the iteration ends the loop, and the count so far is returned.
    for (fs::recursive_directory_iterator it(_root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (!IsTemporaryFileName(it->path().filename().native())) continue;
        std::error_code fileError;
        // is_regular_file follows links, so links are ruled out first.
        if (it->is_symlink(fileError) || !it->is_regular_file(fileError)) continue;
        const auto modified = it->last_write_time(fileError);
        // A failed last_write_time returns the earliest possible time, which would look stale, so
        // the error is tested before the age.
        if (fileError || modified > staleBefore) continue;
        if (fs::remove(it->path(), fileError)) ++removed;
    }
    return removed;
}

}  // namespace engine
