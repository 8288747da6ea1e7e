#pragma once
// URL-safe Base64 without padding (RFC 4648 section 5), the encoding of every part of a
// compact token. Decoding is strict: padding, white space or foreign characters fail.

#include <optional>
#include <string>
#include <string_view>

namespace kelvado::devtokens {

std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace kelvado::devtokens
