/*
 * Fills buffers from the kernel's random source, looping until the whole request is met; the
 * vector form allocates the storage and hands it to the raw-buffer form.
 */
#include "engine/util/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace engine {

void FillSecureRandom(void* out, std::size_t n) {
    auto* p = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = getrandom(p + done, n - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Handing out predictable bytes as secure ones would be worse than stopping.
            std::fprintf(stderr, "SecureRandomBytes: getrandom failed (errno %d)\n", errno);
            std::abort();
        }
        // getrandom may deliver fewer bytes than asked for, so the loop resumes at the first
        // unfilled byte.
        done += static_cast<std::size_t>(got);
    }
}

std::vector<std::uint8_t> SecureRandomBytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    if (n > 0) FillSecureRandom(bytes.data(), n);
    return bytes;
}

}  // namespace engine
