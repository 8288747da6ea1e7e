/*
 * Builds the purchase sheet out of UI objects and turns a tap on one of its buttons into a
 * SandboxStore::Choose call. Open removes a sheet that is still up, creates a fresh canvas, hands
 * over the store and then calls Build. A tap does not close the sheet here; Choose does that
 * through Close. The static instance refers to the current sheet and is reset by Close, or by
 * OnDestroy when the object goes away some other way.
 */
#include "desktop/store/SandboxPurchaseSheet.h"

#include "desktop/store/SandboxStore.h"
#include "engine/core/GameObject.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/ui/UiBuild.h"
#include "src/scenes/uikit/UiKit.h"

namespace Kelvado::Desktop {

namespace ui = engine::ui;
namespace UiKit = KelvadoPuzzle::UiKit;

engine::Ref<SandboxPurchaseSheet> SandboxPurchaseSheet::instance;

void SandboxPurchaseSheet::Open(const SandboxProduct& product, std::weak_ptr<SandboxStore> store) {
    Close();
    engine::Canvas& canvas = ui::CreateCanvas(ObjectName);
    engine::GameObject& root = canvas.gameObject();
    engine::DontDestroyOnLoad(root);
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(SortingOrder);
    ui::AddScaler(canvas, {1080, 1920}, 0.5f);
    SandboxPurchaseSheet& sheet = root.AddComponent<SandboxPurchaseSheet>();
    // Must be set before Build, because the button handlers copy _store while they are being
    // built; an empty copy would make every tap do nothing.
    sheet._store = std::move(store);
    sheet.Build(product);
    instance = &sheet;
}

void SandboxPurchaseSheet::Close() {
    if (SandboxPurchaseSheet* sheet = instance.Get()) engine::Destroy(sheet->gameObject());
    instance.Reset();
}

void SandboxPurchaseSheet::Build(const SandboxProduct& product) {
    engine::Transform& root = transform();
    // The scrim takes every tap that misses the sheet, as the store's own screen does.
    engine::UIImage& scrim = ui::CreateImage("Scrim", root, UiKit::Hex("#0B1220").WithAlpha(0.7f));
    ui::Rect(scrim).Stretch();

    engine::UIImage& sheet =
        ui::CreateImage("Sheet", root, UiKit::Hex("#F8FAFC"), engine::ProceduralSprites::RoundedRect(128, 128, 56));
    sheet.SetType(engine::ImageType::Sliced);
    // A bottom sheet, its rounded lower corners pushed below the screen edge.
    ui::Rect(sheet).Set({0, 0}, {1, 0}, {0.5f, 0}, {0, -60}, {0, 1000});
    engine::Transform& card = sheet.transform();

    // y is measured down from the card's top edge to the middle of the item. The card is 1000 high
    // with 60 below the screen, so 940 shows: Cancel at -800, 130 high, ends at 865 and leaves 75
    // free beneath it.
    auto place = [](engine::Component& c, float y, engine::Vec2 size) {
        ui::Rect(c).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, size);
    };
    engine::Text& store = UiKit::Label("StoreLabel", card, "Sandbox store \u00B7 test purchase", 40, {}, {}, "#64748B");
    place(store, -70, {900, 56});
    engine::Text& title = UiKit::Label("Title", card, product.title, 64, {}, {}, "#1E293B", true);
    place(title, -160, {900, 84});
    engine::Text& description = UiKit::Label("Description", card, product.description, 44, {}, {}, "#64748B");
    place(description, -250, {900, 60});
    engine::Text& price = UiKit::Label("Price", card, FormatStorePrice(product.priceAmountMicros, product.priceCurrencyCode),
                                       72, {}, {}, "#1E293B", true);
    place(price, -350, {900, 96});

    // The handler holds its own weak copy of the store and nothing of the sheet, since Choose
    // destroys the sheet while the handler is still running. Once the store is gone a tap has no
    // effect.
    auto choice = [this](SheetChoice c) {
        return [store = _store, c] {
            if (auto s = store.lock()) s->Choose(c);
        };
    };
    engine::Button& buy = UiKit::RoundedButton("BuyButton", card, "Buy", {}, {}, "#22C55E", "#FFFFFF", 52);
    place(buy, -500, {860, 130});
    buy.onClick.AddListener(*this, choice(SheetChoice::Buy));
    engine::Button& later = UiKit::RoundedButton("PayLaterButton", card, "Buy, pay later", {}, {}, "#3B82F6", "#FFFFFF", 52);
    place(later, -650, {860, 130});
    later.onClick.AddListener(*this, choice(SheetChoice::PayLater));
    engine::Button& cancel = UiKit::RoundedButton("CancelButton", card, "Cancel", {}, {}, "#CBD5E1", "#1E293B", 52);
    place(cancel, -800, {860, 130});
    cancel.onClick.AddListener(*this, choice(SheetChoice::Cancel));
}

void SandboxPurchaseSheet::OnDestroy() {
    // A newer sheet may already be registered when an older one is destroyed, so only the sheet's
    // own registration is cleared.
    if (instance == this) instance.Reset();
}

}  // namespace Kelvado::Desktop
