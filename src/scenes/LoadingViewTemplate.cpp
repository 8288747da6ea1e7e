/*
 * Builds the loading page on request and registers its builder under the path that the LoadingView
 * class names. The builder makes a full-screen root with its own canvas, puts the background, the
 * two logo lines and the card under it, then attaches the LoadingView component to the finished
 * tree and returns the root object.
 */
#include "src/scenes/LoadingViewTemplate.h"

#include "engine/core/Templates.h"
#include "engine/render/ProceduralSprites.h"
#include "src/account/LoadingView.h"
#include "src/scenes/uikit/UiKit.h"

namespace KelvadoPuzzle {

namespace {

engine::GameObject& BuildLoadingView(engine::Transform* parent) {
    namespace ui = engine::ui;
    using UiKit::Hex;
    engine::RectTransform& root = ui::CreateRect("LoadingView", parent);
    root.Stretch();
    engine::GameObject& go = root.gameObject();
    go.AddComponent<engine::Canvas>();
    go.AddComponent<engine::CanvasScaler>().SetScaleWithScreenSize({1080, 1920}, 0.5f);
    go.AddComponent<engine::GraphicRaycaster>();

    // Eight pixels of width are enough because the two colours blend along the height only. The
    // white tint leaves them unchanged, and radius 0 keeps the corners square when stretched.
    engine::UIImage& background =
        ui::CreateImage("Background", root, engine::Color{1, 1, 1, 1},
                        engine::ProceduralSprites::RoundedRect(8, 256, 0, {Hex("#16213E"), Hex("#1F3A68"), true}));
    ui::Rect(background).Stretch();

    UiKit::Label("Logo", root, "Kelvado", 110, {0, 470}, {900, 140}, "#F8FAFC", true);
    UiKit::Label("LogoSecond", root, "Puzzle", 84, {0, 350}, {900, 110}, "#FACC15", true);

    // The card holds what every start shows; the tip, shown only when online services are
    // configured, sits under it on the page so that an offline start leaves no empty band.
    engine::UIImage& card = UiKit::Card(root, {900, 470}, {0, -20});
    card.gameObject().SetName("Card");
    engine::Transform& c = card.transform();
    UiKit::Label("LoadingText", c, "", 56, {0, 150}, {800, 90}, "#0F172A", true);
    UiKit::Label("StatusText", c, "", 36, {0, 60}, {800, 70}, "#334155");
    engine::Slider& bar = ui::CreateSlider("ProgressBar", c, Hex("#E2E8F0"), Hex("#3B82F6"));
    ui::Rect(bar).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {760, 36});
    // The slider only displays progress, so the player must not be able to drag it.
    bar.SetInteractable(false);
    UiKit::Label("PercentText", c, "0%", 34, {0, -120}, {400, 60}, "#1E293B", true);
    // An offset of -340 is past the card's half height of 235, so this child is drawn below the
    // card's edge yet still moves with it.
    engine::Text& tip = UiKit::Label("TipText", c, "", 32, {0, -340}, {860, 140}, "#CBD5E1");
    tip.SetFont(engine::Font::Builtin("LegacyRuntime.ttf"));

    auto& view = go.AddComponent<Kelvado::OnlineSdk::LoadingView>();
    // The slider is the one element handed over by pointer here; the labels are not assigned.
    view.progressBar = &bar;
    return go;
}

}  // namespace

void RegisterLoadingViewTemplate(engine::Templates& templates) {
    templates.Register(Kelvado::OnlineSdk::LoadingView::ResourcePath, engine::Template{"LoadingView", BuildLoadingView});
}

}  // namespace KelvadoPuzzle
