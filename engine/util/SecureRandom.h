#pragma once
// Bytes from the operating system's cryptographically secure generator (getrandom(2)), for
// nonces, GUIDs and seeds. Never fails quietly: if the system cannot deliver, the process stops.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

std::vector<std::uint8_t> SecureRandomBytes(std::size_t n);

// Fills `out` with `n` secure random bytes.
void FillSecureRandom(void* out, std::size_t n);

}  // namespace engine
