#pragma once
// The products the game sells: each ties a product key of the game to the store's product id,
// a family and slot, a kind and the key of the base reward the client grants for it. Read once
// from the text asset "Config/RechargeProductCatalog" and read-only afterwards; lookups see only
// enabled entries and return the first match in catalog order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Record.h"

namespace engine {
class Resources;
}

namespace Kelvado::OnlineSdk {

enum class RechargeType : std::int32_t {
    Normal = 0,
    NoAds = 1,
    DirectBuyItem = 2,
    SpecialOffer = 3,
    TicketVip = 4,
    DirectGift = 5,
};
KELVADO_JSON_ENUM_BY_NAME(RechargeType, JSON_ENUM_VALUE(Normal), JSON_ENUM_VALUE(NoAds), JSON_ENUM_VALUE(DirectBuyItem),
                          JSON_ENUM_VALUE(SpecialOffer), JSON_ENUM_VALUE(TicketVip), JSON_ENUM_VALUE(DirectGift));

enum class RechargeProductKind : std::int32_t { Consumable = 0, NonConsumable = 1 };
KELVADO_JSON_ENUM_BY_NAME(RechargeProductKind, JSON_ENUM_VALUE(Consumable), JSON_ENUM_VALUE(NonConsumable));

const char* ToString(RechargeType type);
const char* ToString(RechargeProductKind kind);

struct RechargeProductDefinition {
    std::string Key;  // entries without a key are dropped on loading
    Kelvado::OnlineSdk::RechargeType RechargeType = Kelvado::OnlineSdk::RechargeType::Normal;
    std::int32_t SlotId = 0;  // coin packs: 1 to 8
    std::string ProductId;    // the store's product id
    RechargeProductKind ProductKind = RechargeProductKind::Consumable;
    std::string RewardKey;  // the base reward's key
    bool Enabled = false;   // only enabled entries are offered, looked up or sold
    std::int32_t SortOrder = 0;
    std::int32_t FallbackPriceSlot = 0;  // 0 or less reads back as SlotId
};
KELVADO_JSON_RECORD(RechargeProductDefinition, JSON_FIELD(Key), JSON_FIELD(RechargeType), JSON_FIELD(SlotId),
                    JSON_FIELD(ProductId), JSON_FIELD(ProductKind), JSON_FIELD(RewardKey), JSON_FIELD(Enabled),
                    JSON_FIELD(SortOrder), JSON_FIELD(FallbackPriceSlot));

using RechargeProductPtr = std::shared_ptr<const RechargeProductDefinition>;
using RechargeProductList = std::vector<RechargeProductPtr>;

struct RechargeProductCatalogConfig {
    std::optional<std::vector<std::optional<RechargeProductDefinition>>> products =
        std::vector<std::optional<RechargeProductDefinition>>{};
};
KELVADO_JSON_RECORD(RechargeProductCatalogConfig, JSON_FIELD(products));

class RechargeProductCatalog {
public:
    static constexpr std::string_view ResourcePath = "Config/RechargeProductCatalog";

    // The one catalog, loaded from the current App's resources on first access. Main thread.
    static RechargeProductCatalog& Instance();

    // Loads the asset from `resources` (none: the asset counts as missing).
    explicit RechargeProductCatalog(const engine::Resources* resources);
    // A catalog read from asset text (tools, tests).
    static RechargeProductCatalog FromText(std::string_view text);

    // The enabled definitions in catalog order; a new list on every call.
    RechargeProductList AllProducts() const;
    // Every kept definition, enabled or not, in catalog order.
    const RechargeProductList& Definitions() const { return definitions; }
    RechargeProductPtr GetProduct(RechargeType rechargeType, int slotId) const;
    // Ordinal comparison; a null id finds nothing, an empty one the first entry without an id.
    RechargeProductPtr GetProductByProductId(const char* productId) const;
    RechargeProductPtr GetProductByProductId(std::string_view productId) const;

    // Drops entries without a key, fills the defaults and sorts stably by SortOrder, then Key.
    static RechargeProductList SanitizeDefinitions(std::vector<std::optional<RechargeProductDefinition>> input);

private:
    RechargeProductCatalog() = default;
    void LoadDefinitions(const std::optional<std::string>& text);

    RechargeProductList definitions;
};

}  // namespace Kelvado::OnlineSdk
