/*
 * Builds the ordered booster list from JSON text, all or nothing: the first bad entry ends the
 * parse with an error and no partial list gets out. Load fetches the text from the App's resource
 * service, hands it to FromJson and turns either failure into a log line and an empty optional.
 * Each entry's type name picks the settings subclass, and its four numbers pass through one shared
 * range check.
 */
#include "src/boosters/BoosterDatabase.h"

#include "engine/json/Value.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace KelvadoPuzzle {
namespace {

// Compares against ToString of each known type, so a name in the asset must match exactly, letter
// case included.
std::optional<BoosterType> TypeFromName(const std::string& name) {
    for (BoosterType type : kAllBoosterTypes)
        if (name == ToString(type)) return type;
    return std::nullopt;
}

// Writes out only on success; on failure it fills error, prefixed with the entry's label, and
// leaves out as it was.
bool ReadCount(const engine::json::Value& entry, const char* key, int minimum, int& out, std::string& error,
               const std::string& where) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) {
        error = where + ": \"" + key + "\" must be an integer";
        return false;
    }
    // Read into a wide type so the range test comes before the narrowing: 3000000000 is refused
    // here instead of being cut down to an int.
    long long value = it->get<long long>();
    if (value < minimum || value > 1000000) {
        error = where + ": \"" + key + "\" is out of range";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

engine::Result<BoosterDatabase> BoosterDatabase::FromJson(std::string_view text) {
    engine::json::ParseResult<engine::json::Value> parsed = engine::json::ParseValue(text);
    // A parse can succeed and still hold no value, so both are tested before the dereference
    // below.
    if (!parsed || !parsed.value()) return engine::Error("expected an object with a \"boosters\" array");
    engine::json::Value root = std::move(*parsed.value());
    if (!root.is_object() || !root.contains("boosters") || !root["boosters"].is_array())
        return engine::Error("expected an object with a \"boosters\" array");
    BoosterDatabase database;
    int i = 0;
    for (const engine::json::Value& entry : root["boosters"]) {
        // Labels count from zero: an error in the second entry reads "booster 1".
        std::string where = "booster " + std::to_string(i++);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            return engine::Error(where + ": \"type\" must be a booster name");
        std::optional<BoosterType> type = TypeFromName(entry["type"].get<std::string>());
        if (!type) return engine::Error(where + ": unknown type \"" + entry["type"].get<std::string>() + "\"");
        std::shared_ptr<BoosterSettings> settings = BoosterSettings::Create(*type);
        // The texts are optional and fall back to empty strings, unlike the counts below.
        settings->title = entry.value("title", std::string());
        settings->description = entry.value("description", std::string());
        std::string error;
        // The chain stops at the first failing field, so error describes that one. Level and price
        // may be 0, while claim and pack sizes must be at least 1.
        if (!ReadCount(entry, "unlockLevel", 0, settings->unlockLevel, error, where) ||
            !ReadCount(entry, "noOfClaim", 1, settings->noOfClaim, error, where) ||
            !ReadCount(entry, "coins", 0, settings->coins, error, where) ||
            !ReadCount(entry, "noOfBuy", 1, settings->noOfBuy, error, where))
            return engine::Error(error);
        database.boosters.push_back(std::move(settings));
    }
    return database;
}

std::optional<BoosterDatabase> BoosterDatabase::Load() {
    engine::App* app = engine::App::TryCurrent();
    engine::Resources* resources = app ? app->GetService<engine::Resources>() : nullptr;
    // No App, no resource service and no such asset all end as an empty optional, logged below as
    // a missing asset.
    std::optional<std::string> text = resources ? resources->LoadText(ResourcePath) : std::nullopt;
    if (!text) {
        engine::Log::Error("[Booster]: the asset {0} is missing", ResourcePath);
        return std::nullopt;
    }
    engine::Result<BoosterDatabase> database = FromJson(*text);
    if (!database) {
        engine::Log::Error("[Booster]: the asset {0} is unreadable: {1}", ResourcePath, database.error());
        return std::nullopt;
    }
    return std::move(database).value();
}

}  // namespace KelvadoPuzzle
