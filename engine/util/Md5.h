#pragma once
// MD5 digests (RFC 1321) as lower-case hex text, for request signatures and derived ids.
// Not a security primitive: only for checksums and ids the server or older data expect.

#include <string>
#include <string_view>

namespace engine {

// The MD5 digest of the bytes, written as 32 lower-case hex digits, most significant nibble first.
std::string Md5Hex(std::string_view bytes);

}  // namespace engine
