/*
 * Turns reward descriptions, given as JSON or as name=amount text, into a map from canonical item
 * name to a positive total, and writes such a map back as JSON. Both parsers pass their entries
 * through AddItem, which resolves the alias, checks the amount and sums entries that mean the same
 * item, so both forms obey the same limits. The first bad entry ends the parse with an error, and
 * the partly filled reward is dropped.
 */
#include "server/Reward.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <utility>

namespace kelvado::server {
namespace {

// Keys are compared with lower-cased input, so an alias added here must itself be in lower case or
// it will not match.
const std::pair<const char*, const char*> kAliases[] = {
    {"coin", "coin"},       {"coins", "coin"},       {"gold", "coin"},
    {"gold_coin", "coin"},  {"1", "coin"},           {"1001", "coin"},
    {"shuffle", "shuffle"}, {"booster_shuffle", "shuffle"}, {"2", "shuffle"}, {"2001", "shuffle"},
    {"recolor", "recolor"}, {"booster_recolor", "recolor"}, {"3", "recolor"}, {"2002", "recolor"},
    {"undo", "undo"},       {"booster_undo", "undo"},       {"4", "undo"},    {"2003", "undo"},
    {"add_box", "add_box"}, {"addbox", "add_box"}, {"booster_addbox", "add_box"},
    {"5", "add_box"},       {"2004", "add_box"},
    {"no_ads", "no_ads"},   {"noads", "no_ads"},     {"3001", "no_ads"},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F may have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool AddItem(Reward& reward, const std::string& name, const nlohmann::json& amount, std::string& error) {
    auto canonical = CanonicalItemName(name);
    if (!canonical) {
        error = "unknown reward item \"" + name + "\"";
        return false;
    }
    // The type test comes first, so 1.5 is refused instead of being cut to 1. An unsigned JSON
    // number too big for int64 turns negative in get and fails the <= 0 test.
    if (!amount.is_number_integer() || amount.get<std::int64_t>() <= 0 || amount.get<std::int64_t>() > INT_MAX) {
        error = "reward amount of \"" + name + "\" must be a positive integer";
        return false;
    }
    // Aliases share one total: {"coin":500,"GOLD":200} gives coin 700. The sum is taken in 64
    // bits, where two int values cannot overflow, before it is narrowed back.
    auto& total = reward.items[*canonical];
    const std::int64_t sum = std::int64_t(total) + amount.get<std::int64_t>();
    if (sum > INT_MAX) {
        error = "reward amount of \"" + name + "\" is too large";
        return false;
    }
    total = int(sum);
    return true;
}

}  // namespace

nlohmann::json Reward::ToJson() const {
    if (items.empty()) return nlohmann::json::object();
    nlohmann::json map = nlohmann::json::object();
    for (const auto& [name, amount] : items) map[name] = amount;
    return {{"rewards", map}};
}

Reward& Reward::Add(const Reward& other) {
    for (const auto& [name, amount] : other.items) items[name] += amount;
    return *this;
}

std::optional<std::string> CanonicalItemName(std::string_view nameOrId) {
    const std::string key = Lower(nameOrId);
    for (const auto& [alias, canonical] : kAliases)
        if (key == alias) return std::string(canonical);
    return std::nullopt;
}

engine::Result<Reward> ParseReward(const nlohmann::json& value) {
    if (!value.is_object()) return engine::Error("reward must be a JSON object");
    const nlohmann::json* map = &value;
    // The key "rewards" is reserved for the wrapper. A sibling beside it is an error, so a mix of
    // both shapes is refused instead of half of it being ignored.
    if (auto it = value.find("rewards"); it != value.end()) {
        if (!it->is_object() || value.size() != 1)
            return engine::Error("\"rewards\" must be the only member and an object");
        map = &*it;
    }
    Reward reward;
    std::string error;
    for (const auto& [name, amount] : map->items())
        if (!AddItem(reward, name, amount, error)) return engine::Error(error);
    return reward;
}

engine::Result<Reward> ParseRewardText(std::string_view text) {
    // Leading blanks are skipped just to recognise a JSON object. The name=amount form is not
    // trimmed: in "coin=500, undo=2" the second name is " undo", which no alias matches.
    const auto first = text.find_first_not_of(" \t");
    if (first != std::string_view::npos && text[first] == '{') {
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded()) return engine::Error("reward is not valid JSON");
        return ParseReward(json);
    }
    Reward reward;
    std::string error;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const auto eq = part.find('=');
        // Once the text after a comma is empty, that comma was trailing, so "coin=5," fails
        // although its entry is well formed.
        if (eq == std::string_view::npos || (comma != std::string_view::npos && text.empty()))
            return engine::Error("reward entries are written name=amount");
        const std::string_view amountText = part.substr(eq + 1);
        std::int64_t amount = 0;
        auto [ptr, ec] = std::from_chars(amountText.data(), amountText.data() + amountText.size(), amount);
        // from_chars stops at the first character it cannot use, so "5x" parses as 5 with ptr
        // short of the end; comparing ptr refuses it. An amount beyond int64 sets ec.
        if (ec != std::errc() || ptr != amountText.data() + amountText.size())
            return engine::Error("reward amount must be a whole number");
        if (!AddItem(reward, std::string(part.substr(0, eq)), nlohmann::json(amount), error))
            return engine::Error(error);
    }
    // Reached with empty input text. The JSON branch above differs: "{}" yields an empty reward
    // without an error.
    if (reward.Empty()) return engine::Error("reward is empty");
    return reward;
}

}  // namespace kelvado::server
