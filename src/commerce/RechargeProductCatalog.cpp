/*
 * Loads the product definitions once, cleans and sorts them, then answers lookups from that list.
 * Text from the resources or from a caller takes the same path: parse, sanitize, store. A load
 * that fails logs its reason and leaves an empty catalog, so callers see no products rather than
 * an error. Lookups scan the sorted list from the front, which makes the sort order decide between
 * entries that match equally.
 */
#include "src/commerce/RechargeProductCatalog.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Resources.h"
#include "engine/util/Strings.h"

namespace Kelvado::OnlineSdk {

// A value without a registered name, such as one cast from a stray integer, gives "Unknown"
// instead of a null pointer.
const char* ToString(RechargeType type) {
    auto name = engine::json::EnumName(type);
    return name ? name->data() : "Unknown";
}

const char* ToString(RechargeProductKind kind) {
    auto name = engine::json::EnumName(kind);
    return name ? name->data() : "Unknown";
}

RechargeProductCatalog& RechargeProductCatalog::Instance() {
    // The initializer runs only on the first call. If no App or no Resources service exists by
    // then, the catalog stays empty for the rest of the process, so the first access must come
    // after both are set up.
    static RechargeProductCatalog catalog([] {
        engine::App* app = engine::App::TryCurrent();
        return app ? app->GetService<engine::Resources>() : nullptr;
    }());
    return catalog;
}

RechargeProductCatalog::RechargeProductCatalog(const engine::Resources* resources) {
    LoadDefinitions(resources ? resources->LoadText(ResourcePath) : std::nullopt);
}

RechargeProductCatalog RechargeProductCatalog::FromText(std::string_view text) {
    RechargeProductCatalog catalog;
    // Empty text still counts as present: it goes to the parser and does not take the
    // missing-asset branch.
    catalog.LoadDefinitions(std::string(text));
    return catalog;
}

void RechargeProductCatalog::LoadDefinitions(const std::optional<std::string>& text) {
    // Cleared first so that every early return below leaves an empty list.
    definitions.clear();
    if (!text) {
        engine::Log::Warning("RechargeProductCatalog: config asset not found at Resources/Config/RechargeProductCatalog");
        return;
    }
    auto parsed = engine::json::Parse<RechargeProductCatalogConfig>(*text, engine::json::Profile::General);
    if (!parsed) {
        engine::Log::Error("RechargeProductCatalog parse failed: " + parsed.error());
        return;
    }
    // A parse can succeed and still hold no record or no product list; the catalog then stays
    // empty without a log line.
    if (!*parsed || !(*parsed)->products) return;
    definitions = SanitizeDefinitions(std::move(*(*parsed)->products));
}

RechargeProductList RechargeProductCatalog::SanitizeDefinitions(std::vector<std::optional<RechargeProductDefinition>> input) {
    std::vector<RechargeProductDefinition> kept;
    for (auto& entry : input) {
        if (!entry || engine::IsNullOrWhiteSpace(entry->Key)) continue;
        // With SlotId 3, a fallback slot of 0 becomes 3, while a fallback slot of 5 is kept.
        if (entry->FallbackPriceSlot <= 0) entry->FallbackPriceSlot = entry->SlotId;
        kept.push_back(std::move(*entry));
    }
    // Entries equal in both SortOrder and Key keep their order in the input. Duplicates are not
    // removed, so this order settles which of them a lookup returns.
    std::stable_sort(kept.begin(), kept.end(), [](const RechargeProductDefinition& a, const RechargeProductDefinition& b) {
        if (a.SortOrder != b.SortOrder) return a.SortOrder < b.SortOrder;
        return engine::CultureCompare(a.Key, b.Key) < 0;
    });
    RechargeProductList out;
    out.reserve(kept.size());
    // Definitions become shared and const here, so lists handed out copy pointers only and a
    // product stays valid for as long as a caller holds it.
    for (auto& definition : kept) out.push_back(std::make_shared<const RechargeProductDefinition>(std::move(definition)));
    return out;
}

RechargeProductList RechargeProductCatalog::AllProducts() const {
    RechargeProductList enabled;
    for (const auto& definition : definitions)
        if (definition->Enabled) enabled.push_back(definition);
    return enabled;
}

RechargeProductPtr RechargeProductCatalog::GetProduct(RechargeType rechargeType, int slotId) const {
    // Disabled entries are passed over rather than ending the search, so a later enabled entry
    // with the same type and slot is still found.
    for (const auto& definition : definitions)
        if (definition->Enabled && definition->RechargeType == rechargeType && definition->SlotId == slotId)
            return definition;
    return nullptr;
}

RechargeProductPtr RechargeProductCatalog::GetProductByProductId(const char* productId) const {
    // The null test must come first, because a string_view cannot be built from a null pointer.
    return productId ? GetProductByProductId(std::string_view(productId)) : nullptr;
}

RechargeProductPtr RechargeProductCatalog::GetProductByProductId(std::string_view productId) const {
    for (const auto& definition : definitions)
        if (definition->Enabled && definition->ProductId == productId) return definition;
    return nullptr;
}

}  // namespace Kelvado::OnlineSdk
