#pragma once
// Percent-encoding of query values over UTF-8 bytes (RFC 3986): every byte outside the
// unreserved set (letters, digits, "-", ".", "_", "~") becomes "%XX" with upper-case hex digits.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string PercentEncode(std::string_view utf8);

// Reverses PercentEncode; "+" stays "+". Fails on "%" not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view text);

}  // namespace engine
