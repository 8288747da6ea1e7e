/*
 * Reads the continue offers from a packaged JSON asset and looks them up by kind of loss. A failed
 * load gives an empty database, on which Find returns null, so callers handle a failed load and an
 * absent offer in the same way.
 */
#include "src/shell/pages/ContinuePopupDatabase.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Resources.h"

namespace KelvadoPuzzle {

// The result points into data and is valid only until the vector changes or is destroyed.
const ContinuePopupData* ContinuePopupDatabase::Find(LevelFailedType type) const {
    for (const auto& entry : data)
        if (entry.type == type) return &entry;
    return nullptr;
}

ContinuePopupDatabase ContinuePopupDatabase::Load() {
    engine::App* app = engine::App::TryCurrent();
    engine::Resources* resources = app ? app->GetService<engine::Resources>() : nullptr;
    // With no current App or no Resources service the text stays empty, and this is reported as a
    // missing asset.
    std::optional<std::string> text = resources ? resources->LoadText(ResourcePath) : std::nullopt;
    if (!text) {
        engine::Log::Error("[Continue Popup]: the asset {0} is missing.", ResourcePath);
        return {};
    }
    auto parsed = engine::json::Parse<ContinuePopupDatabase>(*text, engine::json::Profile::Plain);
    if (!parsed) {
        engine::Log::Error("[Continue Popup]: the asset {0} is unreadable: {1}", ResourcePath, parsed.error());
        return {};
    }
    // A parse may succeed and still hold no value; that also becomes an empty database.
    return std::move(*parsed).value_or(ContinuePopupDatabase{});
}

}  // namespace KelvadoPuzzle
