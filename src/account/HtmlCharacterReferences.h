#pragma once
// Decoding of HTML character references in text the server sends: the named references of
// HTML 4 ("&amp;", "&nbsp;", "&eacute;", ...) and decimal or hexadecimal numeric ones
// ("&#38;", "&#x26;"), each ended by ";". Anything that names no character is left as written.

#include <optional>
#include <string>
#include <string_view>

namespace Kelvado::OnlineSdk {

class HtmlCharacterReferences {
public:
    static std::string Decode(std::string_view text);
    // The character a reference body (the part between "&" and ";") names, if any.
    static std::optional<char32_t> Resolve(std::string_view body);
};

}  // namespace Kelvado::OnlineSdk
