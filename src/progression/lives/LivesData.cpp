/*
 * Reads the lives configuration from its packaged text asset, logging an error and returning
 * nothing when it cannot.
 */
#include "src/progression/lives/LivesData.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Resources.h"

namespace KelvadoPuzzle {

std::optional<LivesData> LivesData::Load() {
    engine::App* app = engine::App::TryCurrent();
    engine::Resources* resources = app ? app->GetService<engine::Resources>() : nullptr;
    std::optional<std::string> text = resources ? resources->LoadText(ResourcePath) : std::nullopt;
    if (!text) {
        engine::Log::Error("[LivesSystem]: the asset {0} is missing", ResourcePath);
        return std::nullopt;
    }
    auto parsed = engine::json::Parse<LivesData>(*text, engine::json::Profile::Plain);
    // Two layers can be empty: the parse result, which carries an error text, and the optional
    // inside it. Both must hold a value before the double dereference below.
    if (!parsed || !*parsed) {
        engine::Log::Error("[LivesSystem]: the asset {0} is unreadable: {1}", ResourcePath,
                           !parsed ? parsed.error() : std::string("empty"));
        return std::nullopt;
    }
    return **parsed;
}

}  // namespace KelvadoPuzzle
