/*
 * Turns a JSON asset into the list of background skins and finds skins by id. Load fetches the
 * text and hands it to Parse, which also paints each picture; when either step fails, Load logs an
 * error and returns a default database.
 */
#include "src/progression/skins/BackgroundSkinData.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Resources.h"

namespace KelvadoPuzzle {

// The first match wins if ids repeat. The pointer leads into skins, so it must not outlive this
// database.
const BackgroundSkinData* BackgroundSkinDatabase::Find(std::string_view id) const {
    for (const BackgroundSkinData& skin : skins)
        if (skin.id == id) return &skin;
    return nullptr;
}

std::optional<BackgroundSkinDatabase> BackgroundSkinDatabase::Parse(std::string_view text, std::string* error) {
    auto parsed = engine::json::Parse<BackgroundSkinDatabase>(std::string(text), engine::json::Profile::Plain);
    if (!parsed || !*parsed) {
        // Text that parses but holds no record is reported as "empty".
        if (error) *error = !parsed ? parsed.error() : std::string("empty");
        return std::nullopt;
    }
    BackgroundSkinDatabase database = std::move(**parsed);
    for (BackgroundSkinData& skin : database.skins) skin.image = SkinPictures::Paint(skin.picture, skin.id);
    return database;
}

BackgroundSkinDatabase BackgroundSkinDatabase::Load() {
    engine::App* app = engine::App::TryCurrent();
    engine::Resources* resources = app ? app->GetService<engine::Resources>() : nullptr;
    // A missing App, a missing Resources service and a missing asset all end in the same error
    // below.
    std::optional<std::string> text = resources ? resources->LoadText(ResourcePath) : std::nullopt;
    if (!text) {
        engine::Log::Error("[SkinController]: the asset {0} is missing", ResourcePath);
        return {};
    }
    std::string error;
    std::optional<BackgroundSkinDatabase> database = Parse(*text, &error);
    if (!database) {
        engine::Log::Error("[SkinController]: the asset {0} is unreadable: {1}", ResourcePath, error);
        return {};
    }
    return std::move(*database);
}

}  // namespace KelvadoPuzzle
