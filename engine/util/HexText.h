#pragma once
// Hex text of byte strings, shared by the digest and id helpers.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Two lower-case hex digits per byte, most significant nibble first.
inline std::string HexLower(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return out;
}

}  // namespace engine
