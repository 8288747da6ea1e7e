/*
 * Turns the JSON product table into a ProductCatalog and looks products up in it.
 * LoadProductCatalog reads the file and passes its text to ParseProductCatalog, which stops at the
 * first bad entry, so a result holds a whole catalog or an error, not part of a table. The lookups
 * scan the list in order and return pointers into it, which hold only while that list stays
 * unchanged.
 */
#include "server/ProductCatalog.h"

#include <fstream>
#include <set>
#include <sstream>

namespace kelvado::server {
namespace {

using nlohmann::json;

// A missing or null member counts as success and leaves `out` as it was. Only a value that
// ParseReward refuses gives false, with the member's name put before the reason.
bool ReadRewardMember(const json& entry, const char* name, Reward& out, std::string& error) {
    auto it = entry.find(name);
    if (it == entry.end() || it->is_null()) return true;
    auto parsed = ParseReward(*it);
    if (!parsed) {
        error = std::string(name) + ": " + parsed.error();
        return false;
    }
    out = std::move(*parsed);
    return true;
}

}  // namespace

const Product* ProductCatalog::Find(const std::string& productId) const {
    for (const auto& product : products)
        if (product.enabled && product.productId == productId) return &product;
    return nullptr;
}

const Product* ProductCatalog::FindAny(const std::string& productId) const {
    for (const auto& product : products)
        if (product.productId == productId) return &product;
    return nullptr;
}

ProductCatalogParse ParseProductCatalog(const std::string& jsonText) {
    ProductCatalogParse result;
    // The last argument turns exceptions off: malformed text yields a discarded value, which has
    // to be tested before the members are looked at.
    auto doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        result.error = "product table must be an object with a \"products\" array";
        return result;
    }
    ProductCatalog catalog;
    std::set<std::string> seen;
    for (const auto& entry : doc["products"]) {
        Product product;
        std::string error;
        if (!entry.is_object() || !entry.contains("productId") || !entry["productId"].is_string()) {
            result.error = "every product needs a string \"productId\"";
            return result;
        }
        product.productId = entry["productId"].get<std::string>();
        // value() uses its default only for an absent key. A present member of another type, null
        // included, throws and so rejects the table.
        try {
            product.kind = entry.value("kind", product.kind);
            product.clientRewardKey = entry.value("clientRewardKey", std::string());
            product.enabled = entry.value("enabled", true);
        } catch (const json::exception&) {
            result.error = "product " + product.productId + ": a member has the wrong type";
            return result;
        }
        // insert().second is false for an id already seen, so listing "a" twice is refused even
        // when one of the two is disabled.
        if (product.productId.empty() || !seen.insert(product.productId).second) {
            result.error = "product ids must be non-empty and unique (" + product.productId + ")";
            return result;
        }
        if (product.kind != "Consumable" && product.kind != "NonConsumable") {
            result.error = "product " + product.productId + ": kind must be Consumable or NonConsumable";
            return result;
        }
        if (!ReadRewardMember(entry, "reward", product.reward, error) ||
            !ReadRewardMember(entry, "firstPurchaseBonus", product.firstPurchaseBonus, error)) {
            result.error = "product " + product.productId + ": " + error;
            return result;
        }
        catalog.products.push_back(std::move(product));
    }
    result.catalog = std::move(catalog);
    return result;
}

ProductCatalogParse LoadProductCatalog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read product table " + path};
    std::stringstream text;
    text << in.rdbuf();
    auto result = ParseProductCatalog(text.str());
    if (!result.catalog) result.error = path + ": " + result.error;
    return result;
}

}  // namespace kelvado::server
