#pragma once
// The products the server sells: store product ids with what the server grants on top of the
// product's base reward. The game grants a product's base reward (its coin pack) itself, so
// the server's reward never repeats it: it carries only extras such as a first-purchase bonus.

#include "server/Reward.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvado::server {

struct Product {
    std::string productId;
    std::string kind = "Consumable";  // "Consumable" or "NonConsumable"; informational
    std::string clientRewardKey;      // the base reward the game grants itself; informational
    Reward reward;                    // granted with every purchase, on top of the base reward
    Reward firstPurchaseBonus;        // granted on top with a user's first purchase of the product
    bool enabled = true;
};

struct ProductCatalog {
    std::vector<Product> products;

    // Enabled products only: what may be ordered.
    const Product* Find(const std::string& productId) const;
    // Also disabled ones: a purchase made before a product was withdrawn is still granted.
    const Product* FindAny(const std::string& productId) const;
};

struct ProductCatalogParse {
    std::optional<ProductCatalog> catalog;
    std::string error;
};

// {"products":[{"productId":..., "kind":..., "clientRewardKey":..., "reward":{...},
//               "firstPurchaseBonus":{...}, "enabled":true}, ...]}
ProductCatalogParse ParseProductCatalog(const std::string& jsonText);
ProductCatalogParse LoadProductCatalog(const std::string& path);

}  // namespace kelvado::server
