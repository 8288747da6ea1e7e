/*
 * Turns a JSON list of products into a catalog that is searched by id, and formats prices for
 * display. Load reads the file and leaves the checks to Parse, which rejects the whole text if the
 * list or a product id is missing and fills in defaults for other values left out.
 */
#include "desktop/store/SandboxCatalog.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Kelvado::Desktop {

// Returns a pointer into products, valid until that vector changes or the catalog goes away; of
// duplicate ids the first wins.
const SandboxProduct* SandboxCatalog::Find(std::string_view productId) const {
    for (const SandboxProduct& product : products)
        if (product.productId == productId) return &product;
    return nullptr;
}

engine::Result<SandboxCatalog> SandboxCatalog::Parse(std::string_view text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("products") || !doc["products"].is_array())
        return engine::Error("the sandbox catalog must be a JSON object with a \"products\" array");
    SandboxCatalog catalog;
    for (const nlohmann::json& entry : doc["products"]) {
        if (!entry.is_object() || !entry.value("productId", nlohmann::json()).is_string())
            return engine::Error("every sandbox product needs a productId");
        SandboxProduct product;
        product.productId = entry["productId"].get<std::string>();
        product.title = entry.value("title", product.productId);
        product.description = entry.value("description", std::string());
        product.priceAmountMicros = entry.value("priceAmountMicros", std::int64_t{0});
        product.priceCurrencyCode = entry.value("priceCurrencyCode", std::string("USD"));
        // Only the exact text NonConsumable makes a product non-consumable; a missing or different
        // kind counts as consumable.
        product.consumable = entry.value("productKind", std::string("Consumable")) != "NonConsumable";
        catalog.products.push_back(std::move(product));
    }
    return catalog;
}

engine::Result<SandboxCatalog> SandboxCatalog::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error("cannot read the sandbox catalog " + path);
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::string FormatStorePrice(std::int64_t micros, std::string_view currencyCode) {
    // One cent is 10000 micros, and adding half of that rounds to the nearest: 1995000 gives 200
    // cents and "2.00". For 1050000 the remainder 5 gets a leading zero, so the text is "1.05" and
    // not "1.5".
    std::int64_t cents = (micros + 5000) / 10000;
    std::string amount = std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
    if (currencyCode == "USD") return "$" + amount;
    if (currencyCode == "EUR") return "\u20AC" + amount;
    if (currencyCode == "GBP") return "\u00A3" + amount;
    return std::string(currencyCode) + " " + amount;
}

}  // namespace Kelvado::Desktop
