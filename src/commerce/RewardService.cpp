/*
 * Reads a server reward object in three passes that add to one record: a map of keys to amounts,
 * the "items" member and the no-ads flag. Each pass returns how many entries it added, and a total
 * of 0 means no record. Map keys and item ids are resolved through the server catalog and amounts
 * through TryReadPositiveOrZeroInt; an entry that fails either is skipped and the rest still
 * count. Granting is a separate step that hands a finished record to the adapter in a single call.
 */
#include "src/commerce/RewardService.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/core/App.h"
#include "engine/util/Strings.h"
#include "src/commerce/KelvadoRewardCatalog.h"

namespace Kelvado::OnlineSdk {
namespace {

using engine::json::Value;

// Order is precedence: when an object carries several of these, the first one listed is used and
// the others are not read.
constexpr std::array<std::string_view, 3> kContainerKeys{"rewards", "item_map", "itemMap"};
// Members with a meaning of their own at the root. "items" is here but not among the containers
// because CollectItems reads it separately.
constexpr std::array<std::string_view, 4> kReservedKeys{"rewards", "item_map", "itemMap", "items"};

std::optional<int> ParseInt32(std::string_view text) {
    std::string_view trimmed = engine::TrimView(text);
    // from_chars accepts neither leading spaces nor a plus sign, so both are removed first: " +12
    // " reads as 12.
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
    if (trimmed.empty()) return std::nullopt;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The whole text must be consumed, so "12abc" is rejected rather than read as 12; a number
    // beyond 32 bits fails through the error code.
    if (error != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
    return value;
}

// The text a token reads as when it is not a number: a string's own text, anything else its
// JSON text (so true never reads as an integer).
std::string TokenText(const Value& token) {
    if (token.is_string()) return token.get<std::string>();
    if (token.is_boolean()) return token.get<bool>() ? "True" : "False";
    return token.dump();
}

bool IsReserved(std::string_view key) {
    for (std::string_view reserved : kReservedKeys)
        if (key == reserved) return true;
    return false;
}

// Returns the number of entries accepted, not the sum of their amounts. Two keys for the same item
// add up: {"1":500,"coin":20} gives 520 coins and returns 2.
int CollectRewardMapObject(const Value& object, bool skipReservedKeys, RewardGrantData& data) {
    int added = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (skipReservedKeys && IsReserved(it.key())) continue;
        int itemId = 0;
        if (!KelvadoServerRewardCatalog::TryResolveRewardKey(it.key(), itemId)) continue;
        auto amount = RewardService::TryReadPositiveOrZeroInt(&it.value());
        if (!amount || *amount <= 0) continue;
        data.AddItem(itemId, *amount);
        ++added;
    }
    return added;
}

// Takes the first key whose value reads as an integer; a present but unreadable value falls
// through to the next key. A readable 0 ends the search, so {"count":0,"amount":5} gives 0. The
// result -1 stands for nothing found, which callers reject both as an id and as an amount.
int ReadInt(const Value& object, std::initializer_list<std::string_view> keys) {
    if (!object.is_object()) return -1;
    for (std::string_view key : keys) {
        const Value* member = engine::json::FindMember(object, key);
        if (!member) continue;
        if (auto value = RewardService::TryReadPositiveOrZeroInt(member)) return *value;
    }
    return -1;
}

bool ReadBool(const Value& object, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        const Value* member = engine::json::FindMember(object, key);
        if (!member) continue;
        if (member->is_boolean()) return member->get<bool>();
        std::string text = TokenText(*member);
        // Any integer other than 0 counts as true, whether it comes as a number or as text, so 1
        // and "1" both set the flag. Text that is neither an integer nor true or false leaves the
        // decision to the next key.
        if (auto number = ParseInt32(text)) return *number != 0;
        std::string_view trimmed = engine::TrimView(text);
        if (engine::EqualsIgnoreCase(trimmed, "true")) return true;
        if (engine::EqualsIgnoreCase(trimmed, "false")) return false;
    }
    return false;
}

int CollectUnifiedMap(const Value& root, RewardGrantData& data) {
    const Value* container = nullptr;
    for (std::string_view key : kContainerKeys) {
        if ((container = engine::json::FindMember(root, key))) break;
    }
    if (container && container->is_object()) {
        int added = CollectRewardMapObject(*container, false, data);
        // One accepted entry in the container is enough to ignore the root's own members:
        // {"rewards":{"undo":2},"1":500} gives only the undo boosters. With an empty container,
        // {"rewards":{},"1":500} falls through to the root and gives 500 coins.
        if (added > 0) return added;
    }
    return CollectRewardMapObject(root, true, data);
}

int CollectItems(const Value& root, RewardGrantData& data) {
    const Value* items = engine::json::FindMember(root, "items");
    if (!items || items->is_null()) return 0;
    if (items->is_object()) return CollectRewardMapObject(*items, false, data);
    if (!items->is_array()) return 0;
    int added = 0;
    for (const Value& element : *items) {
        if (!element.is_object()) continue;
        // Ids must read as integers here, so "2003" works but an alias such as "coin" gives -1 and
        // the element is skipped.
        int rawId = ReadInt(element, {"item_id", "itemId", "id", "item_type", "itemType"});
        int amount = ReadInt(element, {"item_count", "itemCount", "count", "amount", "value"});
        int itemId = 0;
        if (!KelvadoServerRewardCatalog::TryResolveRewardId(rawId, itemId) || amount <= 0) continue;
        data.AddItem(itemId, amount);
        ++added;
    }
    return added;
}

int CollectLegacyFields(const Value& root, RewardGrantData& data) {
    if (!ReadBool(root, {"no_ads", "noAds"})) return 0;
    data.AddItem(KelvadoRewardCatalog::NoAdsItemId, 1);
    return 1;
}

}  // namespace

// Integers give their value, floats their floor (read in single precision), anything else the
// integer its text parses as. Zero and negatives read; callers demand an amount above 0.
std::optional<int> RewardService::TryReadPositiveOrZeroInt(const Value* token) {
    if (!token || token->is_null()) return std::nullopt;
    if (token->is_number_integer()) {
        if (token->is_number_unsigned()) {
            auto u = token->get<std::uint64_t>();
            // Checked while still unsigned, since the largest 64-bit values would turn negative if
            // read as signed.
            if (u > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
            return static_cast<int>(u);
        }
        auto v = token->get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    }
    if (token->is_number_float()) {
        // 2.9 gives 2, -0.5 gives -1, and 16777217.0 gives 16777216 because single precision
        // cannot hold it.
        double floored = std::floor(static_cast<double>(static_cast<float>(token->get<double>())));
        // The range test has to precede the cast, as converting an out-of-range double to int is
        // undefined.
        if (!std::isfinite(floored) || floored < INT32_MIN || floored > INT32_MAX) return std::nullopt;
        return static_cast<int>(floored);
    }
    return ParseInt32(TokenText(*token));
}

std::optional<RewardGrantData> RewardService::BuildRewardData(const Value* token) {
    if (!token || !token->is_object()) return std::nullopt;
    RewardGrantData data;
    // The passes are cumulative, not alternatives: {"rewards":{"coin":500},"items":{"coin":100}}
    // gives 600 coins.
    int added = CollectUnifiedMap(*token, data);
    added += CollectItems(*token, data);
    added += CollectLegacyFields(*token, data);
    if (added <= 0) return std::nullopt;
    return data;
}

// Items keep the order in which they first appear across the inputs. Merging {1001: 500} with
// {1001: 100, 2003: 2} gives {1001: 600, 2003: 2}.
std::optional<RewardGrantData> RewardService::MergeRewards(const std::vector<std::optional<RewardGrantData>>& rewards) {
    RewardGrantData merged;
    for (const auto& reward : rewards) {
        if (!reward || !reward->HasAnyReward()) continue;
        for (const auto& [itemId, amount] : reward->ItemCounts) merged.AddItem(itemId, amount);
    }
    // Needed even after the test in the loop: AddItem drops amounts of 0 or less, so inputs with
    // entries can still merge to nothing.
    if (!merged.HasAnyReward()) return std::nullopt;
    return merged;
}

bool RewardService::ApplyReward(const RewardGrantData* data) {
    if (!data || !data->HasAnyReward()) return false;
    // An adapter given at construction takes precedence; the App's registered one is looked up
    // only without it.
    IGameRewardAdapter* adapter = _adapter ? _adapter.get() : engine::UseService<IGameRewardAdapter>();
    return adapter && adapter->ApplyReward(*data);
}

bool RewardService::ApplyReward(const std::optional<RewardGrantData>& data) {
    return ApplyReward(data ? &*data : nullptr);
}

// The temporary record lives until the full call has returned, so the pointer passed on to the
// adapter step stays valid.
bool RewardService::ApplyRewardToken(const Value* token) { return ApplyReward(BuildRewardData(token)); }

}  // namespace Kelvado::OnlineSdk
