/*
 * Puts up a full-screen notice and takes it down again through one static reference. Show builds
 * the overlay if that reference is empty; otherwise it keeps the standing one and swaps its text,
 * so repeated calls don't stack layers and a single Hide is enough. The text falls back in steps,
 * from the caller's message to the configured string to a built-in default.
 */
#include "src/cloud/PaymentWaitingOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiBuild.h"
#include "src/account/UIBlock.h"
#include "src/online/ConfigCtrl.h"
#include "src/online/CustomLanguageKey.h"

namespace Kelvado::OnlineSdk {

namespace ui = engine::ui;
using engine::Color;

engine::Ref<PaymentWaitingOverlay> PaymentWaitingOverlay::instance;

void PaymentWaitingOverlay::Show(const std::string& message) {
    PaymentWaitingOverlay* overlay = EnsureInstance();
    if (!overlay) return;
    overlay->SetMessageInternal(message);
    overlay->gameObject().SetActive(true);
}

void PaymentWaitingOverlay::Hide() {
    if (PaymentWaitingOverlay* overlay = instance.Get()) engine::Destroy(overlay->gameObject());
    // Cleared here and not left to OnDestroy, so that a Show right after Hide builds a new overlay
    // instead of picking up the destroyed one.
    instance.Reset();
}

PaymentWaitingOverlay* PaymentWaitingOverlay::EnsureInstance() {
    if (instance) return instance.Get();
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    // An object named "Canvas" without a RectTransform is refused too; Show then returns without a
    // notice.
    if (!canvas || !dynamic_cast<engine::RectTransform*>(&canvas->transform())) return nullptr;
    engine::RectTransform& root = ui::CreateStretched("PaymentWaitingOverlay", canvas->transform());
    ui::AddSortingCanvas(root.gameObject(), SortingOrder);
    PaymentWaitingOverlay& overlay = root.gameObject().AddComponent<PaymentWaitingOverlay>();
    overlay.BuildUi();
    overlay.SetMessageInternal({});
    instance = &overlay;
    return &overlay;
}

void PaymentWaitingOverlay::BuildUi() {
    engine::Transform& root = transform();
    engine::RectTransform& blocker = ui::CreateStretched("Blocker", root);
    blocker.gameObject().AddComponent<UIBlock>();

    engine::RectTransform& dimmerRect = ui::CreateStretched("Dimmer", root);
    engine::UIImage& dimmer = dimmerRect.gameObject().AddComponent<engine::UIImage>();
    dimmer.SetColor(Color{0, 0, 0, 0.35f});
    dimmer.SetRaycastTarget(false);

    engine::UIImage& panel = ui::CreateImage("Panel", root, Color{20 / 255.f, 30 / 255.f, 45 / 255.f, 235 / 255.f});
    ui::Rect(panel).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 140});

    engine::Text& text = ui::CreateText("Message", panel.transform(), "", 28, Color{1, 1, 1, 1},
                                        engine::TextAnchor::MiddleCenter);
    // Anchors are fractions of the panel and the offsets are zero, so on 440 by 140 the text area
    // is 352 by 84.
    ui::Rect(text).SetAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
    ui::Rect(text).SetOffsets({0, 0}, {0, 0});
    text.SetFont(engine::Font::Builtin("Arial.ttf"));
    text.SetRaycastTarget(false);
    messageText = &text;
}

void PaymentWaitingOverlay::SetMessageInternal(const std::string& message) {
    std::string shown = message;
    if (shown.empty()) {
        shown = ConfigCtrl::GetStringByKey(CustomLanguageKey::PaymentProcessing);
        // A lookup that returns the key itself counts as having no text; otherwise the raw key
        // would appear on screen.
        if (shown.empty() || shown == CustomLanguageKey::PaymentProcessing) shown = DefaultMessage;
    }
    if (messageText) messageText->SetText(shown);
}

void PaymentWaitingOverlay::OnDestroy() {
    // The comparison keeps an old overlay, destroyed late, from clearing the reference to a newer
    // one.
    if (instance == this) instance.Reset();
}

}  // namespace Kelvado::OnlineSdk
