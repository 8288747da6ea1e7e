/*
 * Reads the challenge introductions from a JSON asset and finds the one due at a level.
 * LoadDefault fetches the text and hands it to Parse, which accepts or refuses the list as a
 * whole: one bad entry fails it all. LoadDefault turns a failure into a log line and an empty
 * database, for which FirstAt returns nullptr at every level.
 */
#include "src/puzzle/board/ChallengeTutorialDatabase.h"

#include <set>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Value.h"
#include "engine/platform/Resources.h"

namespace KelvadoPuzzle {
namespace {

constexpr const char* kResourcePath = "Data/ChallengeTutorialDatabase";

std::optional<ChallengeType> TypeFromName(const std::string& name) {
    // A new enumerator must be added to this list and given its own name in ToString, or Parse
    // will refuse it as unknown.
    for (ChallengeType type : {ChallengeType::InvisibleBlock, ChallengeType::LockedBlock})
        if (name == ToString(type)) return type;
    return std::nullopt;
}

}  // namespace

const ChallengeTutorialData* ChallengeTutorialDatabase::FirstAt(int level) const {
    // The result points into data, so it is valid only while that vector is alive and unchanged.
    for (const ChallengeTutorialData& entry : data)
        if (entry.unlockLevel == level) return &entry;
    return nullptr;
}

engine::Result<ChallengeTutorialDatabase> ChallengeTutorialDatabase::Parse(std::string_view text) {
    engine::json::ParseResult<engine::json::Value> parsed = engine::json::ParseValue(text);
    // The order matters: each test makes the next one valid, and "data" is looked up only once it
    // is known to exist.
    if (!parsed || !parsed.value() || !parsed.value()->is_object() || !parsed.value()->contains("data") ||
        !(*parsed.value())["data"].is_array())
        return engine::Error("expected an object with a \"data\" array");
    ChallengeTutorialDatabase database;
    std::set<ChallengeType> seen;
    int i = 0;
    for (const engine::json::Value& entry : (*parsed.value())["data"]) {
        // Entries are counted from 0 in the messages, so "entry 2" is the third in the list.
        std::string where = "entry " + std::to_string(i++);
        if (!entry.is_object() || !entry.contains("challengeType") || !entry["challengeType"].is_string())
            return engine::Error(where + ": \"challengeType\" must be a challenge name");
        std::optional<ChallengeType> type = TypeFromName(entry["challengeType"].get<std::string>());
        if (!type) return engine::Error(where + ": unknown challenge \"" + entry["challengeType"].get<std::string>() + "\"");
        // insert reports false in second when the type is already in the set.
        if (!seen.insert(*type).second) return engine::Error(where + ": a second entry for " + ToString(*type));
        ChallengeTutorialData data;
        data.challengeType = *type;
        data.title = entry.value("title", std::string());
        data.description = entry.value("description", std::string());
        auto level = entry.find("unlockLevel");
        if (level != entry.end()) {
            // The range is tested as long long, before the cast to int, so a huge number is
            // refused and not cut short. 0 and 2.5 are refused too, while an entry without the key
            // keeps the default level 1.
            if (!level->is_number_integer() || level->get<long long>() < 1 || level->get<long long>() > 1000000)
                return engine::Error(where + ": \"unlockLevel\" must be a level number");
            data.unlockLevel = static_cast<int>(level->get<long long>());
        }
        database.data.push_back(std::move(data));
    }
    return database;
}

ChallengeTutorialDatabase ChallengeTutorialDatabase::LoadDefault() {
    engine::App* app = engine::App::TryCurrent();
    engine::Resources* resources = app ? app->GetService<engine::Resources>() : nullptr;
    // No app, no resource service and no asset all end as an empty optional, so the one warning
    // below covers the three cases.
    std::optional<std::string> text = resources ? resources->LoadText(kResourcePath) : std::nullopt;
    if (!text) {
        engine::Log::Warning("[GameManager]: asset {0} is missing; no challenge is introduced", kResourcePath);
        return {};
    }
    engine::Result<ChallengeTutorialDatabase> database = Parse(*text);
    if (!database) {
        engine::Log::Error("[GameManager]: asset {0} is unreadable ({1}); no challenge is introduced", kResourcePath,
                           database.error());
        return {};
    }
    return std::move(database).value();
}

}  // namespace KelvadoPuzzle
