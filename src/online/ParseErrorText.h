#pragma once
// Parse-error texts that are safe to log: the JSON parser quotes the characters it last read,
// which may be part of a secret or token, so that quote is cut off and the reason kept.

#include <string>
#include <string_view>

namespace Kelvado::OnlineSdk {

inline std::string ParseErrorText(std::string_view message) {
    constexpr std::string_view marker = "; last read:";
    std::size_t at = message.find(marker);
    return std::string(at == std::string_view::npos ? message : message.substr(0, at));
}

}  // namespace Kelvado::OnlineSdk
