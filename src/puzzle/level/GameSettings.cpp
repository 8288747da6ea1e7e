/*
 * Loads the game and board settings from JSON text assets, falling back to the values built into
 * each struct. Both loaders go through one template, so a missing or unreadable asset is logged
 * and start-up goes on with defaults instead of failing.
 */
#include "src/puzzle/level/GameSettings.h"

#include <optional>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Resources.h"

namespace KelvadoPuzzle {

// A field must be listed here to be read from the asset; a new member left out keeps its built-in
// value.
KELVADO_JSON_RECORD(GameSettings, JSON_FIELD(levelIndex), JSON_FIELD(coins), JSON_FIELD(isMusicEnable),
                    JSON_FIELD(isSoundEnable), JSON_FIELD(isVibrateEnable), JSON_FIELD(appPackageName),
                    JSON_FIELD(developerId), JSON_FIELD(privacyPolicy));
KELVADO_JSON_RECORD(BoardSettings, JSON_FIELD(blockYoffset), JSON_FIELD(blockZoffset),
                    JSON_FIELD(defaultOneBlockBoxSize), JSON_FIELD(boxWidth), JSON_FIELD(selectionDelay),
                    JSON_FIELD(selectionAnimTime), JSON_FIELD(speedMultiplier), JSON_FIELD(lowMovesThreshold),
                    JSON_FIELD(cameraOrthographicSize));

namespace {

template <class T>
T LoadAsset(std::string_view path) {
    engine::App* app = engine::App::TryCurrent();
    engine::Resources* resources = app ? app->GetService<engine::Resources>() : nullptr;
    // No App, no Resources service and no such asset all end as an empty optional, and so give the
    // same warning.
    std::optional<std::string> text = resources ? resources->LoadText(path) : std::nullopt;
    if (!text) {
        engine::Log::Warning("[GameManager]: asset {0} is missing; using the built-in values", path);
        return T{};
    }
    auto parsed = engine::json::Parse<T>(*text, engine::json::Profile::Plain);
    if (!parsed || !*parsed) {
        engine::Log::Error("[GameManager]: asset {0} is unreadable ({1}); using the built-in values", path,
                           parsed.error());
        // The fallback is a whole default record: nothing from an unreadable asset is kept.
        return T{};
    }
    // Unwraps twice, first the parse result and then the value inside it, both checked above.
    return **parsed;
}

}  // namespace

GameSettings GameSettings::LoadDefault() { return LoadAsset<GameSettings>("Data/GameSettings"); }
BoardSettings BoardSettings::LoadDefault() { return LoadAsset<BoardSettings>("Data/BoardSettings"); }

}  // namespace KelvadoPuzzle
