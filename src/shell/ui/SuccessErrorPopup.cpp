/*
 * Fills a toast from a table of notices: Load reads and parses the JSON asset, and SetData picks
 * the entry for the notice's type and puts its texts and icon on the page. The table is a field of
 * the page that Init does not fill, so it has to be set before SetData can find an entry.
 */
#include "src/shell/ui/SuccessErrorPopup.h"

#include "src/shell/core/CoreExtensions.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/Resources.h"
#include "engine/render/ProceduralSprites.h"

namespace KelvadoPuzzle {

SuccessErrorDatabase SuccessErrorDatabase::Load() {
    engine::App* app = engine::App::TryCurrent();
    engine::Resources* resources = app ? app->GetService<engine::Resources>() : nullptr;
    std::optional<std::string> text = resources ? resources->LoadText(ResourcePath) : std::nullopt;
    if (!text) {
        engine::Log::Error("[Success Error Popup]: the asset {0} is missing.", ResourcePath);
        return {};
    }
    auto parsed = engine::json::Parse<SuccessErrorDatabase>(*text, engine::json::Profile::Plain);
    if (!parsed) {
        engine::Log::Error("[Success Error Popup]: the asset {0} is unreadable: {1}", ResourcePath, parsed.error());
        return {};
    }
    // A parse can succeed and still hold no value; that also gives an empty database.
    return std::move(*parsed).value_or(SuccessErrorDatabase{});
}

namespace {

std::optional<engine::IconShape> IconByName(const std::string& name) {
    // The scan takes ArrowRight as the last shape, so a shape added after it would not be found by
    // name.
    for (int i = 0; i <= static_cast<int>(engine::IconShape::ArrowRight); ++i) {
        auto shape = static_cast<engine::IconShape>(i);
        if (engine::ToString(shape) == name) return shape;
    }
    return std::nullopt;
}

}  // namespace

void SuccessErrorPopup::Init() {
    if (onBackButton) onBackButton->onClick.SetListener("Toast.Back", [this] { BackgroundClick(); });
    if (onCloseButton) onCloseButton->onClick.SetListener("Toast.Close", [this] { BackClick(); });
    if (onContinueButton) onContinueButton->onClick.SetListener("Toast.Continue", [this] { BackClick(); });
    CoreExtensions::AddScaler(onCloseButton.Get(), ButtonShape::Round);
    CoreExtensions::AddScaler(onContinueButton.Get(), ButtonShape::Rectangle);
}

void SuccessErrorPopup::SetData(ToasterData data) {
    const auto& entries = successErrorDatabase.SuccessErrors;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const SuccessError& e) { return e.type == data.type; });
    // A type without an entry leaves the page's present texts and icon as they are.
    if (it == entries.end()) return;
    if (title) title->SetText(it->title);
    // A message that is present but empty still replaces the asset's text; only an absent one
    // falls back to it.
    if (description) description->SetText(data.errorMessage ? *data.errorMessage : it->message);
    if (image) {
        // An unknown icon name clears the image, so the icon of an earlier notice does not stay.
        if (auto shape = IconByName(it->sprite)) image->SetSprite(engine::ProceduralSprites::Icon(*shape, 128));
        else image->ClearSprite();
    }
}

}  // namespace KelvadoPuzzle
