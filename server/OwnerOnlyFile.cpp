/*
 * Opens, creates and overwrites files that only their owner can read or write. Both higher
 * functions get their descriptor from OpenOwnerOnly, which sets the mode before handing it out,
 * and both report a failure as text built from errno, an empty string meaning success.
 */
#include "server/OwnerOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvado::server {

// The mode given to open() is narrowed by the umask and ignored for a file that exists, so
// fchmod sets it either way.
int OpenOwnerOnly(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace {

std::string Failure(const char* what, const std::filesystem::path& path) {
    return std::string("cannot ") + what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::string MakeOwnerOnlyFile(const std::filesystem::path& path) {
    const int fd = OpenOwnerOnly(path, O_RDWR);
    if (fd < 0) return Failure("create", path);
    ::close(fd);
    return {};
}

std::string WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view content) {
    const int fd = OpenOwnerOnly(path, O_WRONLY | O_TRUNC);
    if (fd < 0) return Failure("create", path);
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The text is built before close(), which could overwrite the errno that write() left.
            std::string error = Failure("write", path);
            ::close(fd);
            return error;
        }
        // write() may take fewer bytes than offered: after 4 of 10, the loop goes on with the
        // remaining 6.
        content.remove_prefix(std::size_t(n));
    }
    // A delayed write error may surface only here.
    if (::close(fd) != 0) return Failure("write", path);
    return {};
}

}  // namespace kelvado::server
