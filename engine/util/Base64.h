#pragma once
// Base64 (RFC 4648 section 4) and its URL-safe, unpadded form ("+" -> "-", "/" -> "_", no "="),
// used for nonces and tokens. Decoding is strict: any character outside the alphabet fails.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Base64Encode(std::string_view bytes);
// Standard alphabet with "=" padding; the length must be a multiple of 4. No white space.
std::optional<std::string> Base64Decode(std::string_view text);

std::string Base64UrlEncode(std::string_view bytes);
// URL-safe alphabet; trailing "=" padding is accepted but not required.
std::optional<std::string> Base64UrlDecode(std::string_view text);
// URL-safe alphabet, unpadded and canonical: padding and non-zero leftover bits fail, so every
// byte string has exactly one accepted text (what signed tokens compare).
std::optional<std::string> Base64UrlDecodeCanonical(std::string_view text);

}  // namespace engine
