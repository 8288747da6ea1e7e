/*
 * Builds the toast on first use and drives its visibility through the canvas group's alpha alone.
 * The static entry points make sure the one instance exists and pass the text to Show, which
 * replaces the message and restarts the hide timer. Once the object is destroyed its static
 * reference is dropped, so a later call builds a fresh one.
 */
#include "src/account/TopLayerView.h"

#include "engine/ui/UiBuild.h"
#include "src/online/ConfigCtrl.h"

namespace Kelvado::OnlineSdk {

engine::Ref<TopLayerView> TopLayerView::instance;

void TopLayerView::FloatingText(std::string_view key) { FloatingTextRaw(ConfigCtrl::GetStringByKey(key)); }

// An empty message still builds the layer but leaves a toast that is already showing, and its
// timer, untouched.
void TopLayerView::FloatingTextRaw(const std::string& message) {
    TopLayerView& view = EnsureInstance();
    if (message.empty()) return;
    view.Show(message);
}

TopLayerView& TopLayerView::EnsureInstance() {
    if (instance) return *instance;
    namespace ui = engine::ui;
    using engine::Color;

    engine::Canvas& canvas = ui::CreateCanvas("TopLayerView");
    engine::GameObject& root = canvas.gameObject();
    engine::DontDestroyOnLoad(root);
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(SortingOrder);
    // Sized like the other views (1080 x 1920 reference): the toast spans most of a phone's
    // width and its text reads at arm's length (20 px on a 540-wide screen).
    ui::AddScaler(canvas, {1080, 1920}, 0.5f);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    // Starts hidden, and lets taps through to the screens below even while a message is visible.
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);

    engine::UIImage& toast = ui::CreateImage("Toast", root.transform(), Color{0.0627f, 0.0941f, 0.1412f, 0.902f});
    ui::Rect(toast).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {920, 136});
    engine::Text& text = ui::CreateText("Message", toast.transform(), "", 40, Color{1, 1, 1, 1},
                                        engine::TextAnchor::MiddleCenter);
    ui::Rect(text).SetAnchors({0.08f, 0.15f}, {0.92f, 0.85f});
    ui::Rect(text).SetOffsets({0, 0}, {0, 0});
    text.SetFont(engine::Font::Builtin("Arial.ttf"));
    text.SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    text.SetRaycastTarget(false);
    // Notices can quote the server (a failed sign-out, a payment error): shown as written.
    text.SetSupportRichText(false);

    TopLayerView& view = root.AddComponent<TopLayerView>();
    view.canvasGroup = &group;
    view.messageText = &text;
    instance = &view;
    return view;
}

void TopLayerView::Show(const std::string& message) {
    if (messageText) messageText->SetText(message);
    if (canvasGroup) canvasGroup->SetAlpha(1);
    // The old timer has to go first: a toast replaced after 2.0 s would otherwise vanish 0.2 s
    // later instead of staying its full 2.2 s.
    StopCoroutine(_hideTimer);
    _hideTimer = StartCoroutine(HideAfterDelay(this));
}

// Holds a reference, checked after the wait, because the view may be destroyed in the meantime.
engine::Routine TopLayerView::HideAfterDelay(engine::Ref<TopLayerView> view) {
    co_await engine::WaitForSecondsRealtime(VisibleSeconds);
    if (view && view->canvasGroup) view->canvasGroup->SetAlpha(0);
}

void TopLayerView::OnDestroy() {
    if (instance == this) instance.Reset();
}

}  // namespace Kelvado::OnlineSdk
