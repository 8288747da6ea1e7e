#pragma once
// The few digests the tokens and the server need, over OpenSSL's EVP interface, plus a
// constant-time comparison for secrets and signatures.

#include <string>
#include <string_view>

namespace kelvado::devtokens {

// Raw 32-byte HMAC-SHA256 of `data` under `key` (the key's bytes as given).
std::string HmacSha256(std::string_view key, std::string_view data);
// Lower-case hexadecimal digests.
std::string Sha256Hex(std::string_view data);
std::string ToHex(std::string_view bytes);
// Equal length and equal bytes, without an early exit on the first difference.
bool ConstantTimeEquals(std::string_view a, std::string_view b);
// `count` bytes from the operating system's secure random source, as lower-case hex.
std::string RandomHex(std::size_t count);

}  // namespace kelvado::devtokens
