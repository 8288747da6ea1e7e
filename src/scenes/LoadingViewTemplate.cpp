#include "src/scenes/LoadingViewTemplate.h"

#include "engine/core/Templates.h"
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

    engine::UIImage& background = ui::CreateImage("Background", root, Hex("#1E293B"));
    ui::Rect(background).Stretch();

    engine::UIImage& card = UiKit::Card(root, {900, 760});
    card.gameObject().SetName("Card");
    engine::Transform& c = card.transform();
    UiKit::Label("LoadingText", c, "", 56, {0, 250}, {800, 90}, "#0F172A", true);
    UiKit::Label("StatusText", c, "", 36, {0, 120}, {800, 70}, "#334155");
    engine::Slider& bar = ui::CreateSlider("ProgressBar", c, Hex("#E2E8F0"), Hex("#3B82F6"));
    ui::Rect(bar).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {760, 36});
    bar.SetInteractable(false);
    UiKit::Label("PercentText", c, "0%", 34, {0, -70}, {400, 60}, "#1E293B", true);
    engine::Text& tip = UiKit::Label("TipText", c, "", 30, {0, -220}, {800, 140}, "#64748B");
    tip.SetFont(engine::Font::Builtin("LegacyRuntime.ttf"));

    auto& view = go.AddComponent<Kelvado::OnlineSdk::LoadingView>();
    view.progressBar = &bar;
    return go;
}

}  // namespace

void RegisterLoadingViewTemplate(engine::Templates& templates) {
    templates.Register(Kelvado::OnlineSdk::LoadingView::ResourcePath, engine::Template{"LoadingView", BuildLoadingView});
}

}  // namespace KelvadoPuzzle
