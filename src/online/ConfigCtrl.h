#pragma once
// The built-in English texts of the online layer, by key. An unknown key is its own text, so
// callers that must notice a missing text compare the result with the key.

#include <string>
#include <string_view>
#include <unordered_map>

namespace Kelvado::OnlineSdk {

class ConfigCtrl {
public:
    // Filled on first use; never changed afterwards.
    static const std::unordered_map<std::string, std::string>& TextByKey();

    // "" for an empty key; the text for a known key; the key itself otherwise.
    static std::string GetStringByKey(std::string_view key);
};

}  // namespace Kelvado::OnlineSdk
