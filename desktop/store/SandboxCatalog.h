#pragma once
// The products the sandbox store sells, with their titles and prices, read from the sandbox
// catalog file (a JSON object {"products":[{productId, title, description, priceAmountMicros,
// priceCurrencyCode, productKind}]}). Prices are formatted as a store shows them: "$0.99".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace Kelvado::Desktop {

struct SandboxProduct {
    std::string productId;
    std::string title;
    std::string description;
    std::int64_t priceAmountMicros = 0;
    std::string priceCurrencyCode = "USD";
    bool consumable = true;  // a non-consumable can be owned once
};

class SandboxCatalog {
public:
    std::vector<SandboxProduct> products;

    const SandboxProduct* Find(std::string_view productId) const;

    static engine::Result<SandboxCatalog> Parse(std::string_view text);
    static engine::Result<SandboxCatalog> Load(const std::string& path);
};

// "$0.99", "€4.99", "£1.00", or "CHF 2.50" for a currency without a symbol here.
std::string FormatStorePrice(std::int64_t micros, std::string_view currencyCode);

}  // namespace Kelvado::Desktop
