/*
 * Lists received rewards on a panel that is built on first use and afterwards only hidden and
 * shown. OpenView gets or builds the view, writes the text and then activates it. CloseView, which
 * the backdrop button also calls, just deactivates it, so the next OpenView reuses the same
 * objects. Once the view is destroyed, the static reference empties and a later call builds a new
 * one.
 */
#include "src/cloud/RewardView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiBuild.h"
#include "src/commerce/KelvadoRewardCatalog.h"

namespace Kelvado::OnlineSdk {

namespace ui = engine::ui;
using engine::Color;

engine::Ref<RewardView> RewardView::instance;

std::string RewardView::BuildRewardText(const engine::OrderedMap<int, int>& rewardMap) {
    std::string text;
    for (const auto& [itemId, amount] : rewardMap) {
        // Skipped before the line break is added, so dropped entries leave no blank lines: amounts
        // 500, 0 and 2 give two lines, ending in "x500" and "x2".
        if (amount < 1) continue;
        if (!text.empty()) text += "\n";
        text += KelvadoRewardCatalog::GetRewardDisplayName(itemId) + " x" + std::to_string(amount);
    }
    return text;
}

void RewardView::OpenView(const engine::OrderedMap<int, int>& rewardMap) {
    RewardView* view = EnsureInstance();
    // The view is fetched before the map is checked, so an empty map may still build it, hidden; a
    // view already open keeps its text.
    if (!view || rewardMap.empty()) return;
    if (view->rewardText) view->rewardText->SetText(BuildRewardText(rewardMap));
    view->gameObject().SetActive(true);
}

void RewardView::CloseView() {
    if (RewardView* view = instance.Get()) view->gameObject().SetActive(false);
}

RewardView* RewardView::EnsureInstance() {
    if (instance) return instance.Get();
    engine::Canvas* canvas = engine::FindObjectOfType<engine::Canvas>();
    if (!canvas) return nullptr;
    engine::RectTransform& root = ui::CreateStretched("RewardView", canvas->transform());
    ui::AddSortingCanvas(root.gameObject(), SortingOrder);
    RewardView& view = root.gameObject().AddComponent<RewardView>();
    view.BuildUi();
    instance = &view;
    // Starts hidden, so building alone shows nothing; OpenView activates it once the text is set.
    root.gameObject().SetActive(false);
    return &view;
}

void RewardView::BuildUi() {
    engine::Transform& root = transform();
    engine::RectTransform& blockerRect = ui::CreateStretched("Blocker", root);
    engine::UIImage& blocker = blockerRect.gameObject().AddComponent<engine::UIImage>();
    blocker.SetColor(Color{0, 0, 0, 0.45f});
    // The button sits on the stretched blocker, which makes the whole backdrop the tap area for
    // closing.
    engine::Button& close = blockerRect.gameObject().AddComponent<engine::Button>();
    close.onClick.AddListener(*this, [] { CloseView(); });

    engine::UIImage& panel = ui::CreateImage("Panel", root, Color{18 / 255.f, 28 / 255.f, 40 / 255.f, 245 / 255.f});
    ui::Rect(panel).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 320});

    engine::Font font = engine::Font::Builtin("Arial.ttf");
    engine::Text& title = ui::CreateText("Title", panel.transform(), "Rewards Received", 34, Color{1, 1, 1, 1},
                                         engine::TextAnchor::MiddleCenter);
    ui::Rect(title).SetAnchors({0.1f, 0.72f}, {0.9f, 0.92f});
    ui::Rect(title).SetOffsets({0, 0}, {0, 0});
    title.SetFont(font);

    engine::Text& text = ui::CreateText("RewardText", panel.transform(), "", 28, Color{1, 1, 1, 1},
                                        engine::TextAnchor::MiddleCenter);
    // With a panel height of 320 the list gets 160 and the title 64, with about 13 between them.
    ui::Rect(text).SetAnchors({0.1f, 0.18f}, {0.9f, 0.68f});
    ui::Rect(text).SetOffsets({0, 0}, {0, 0});
    text.SetFont(font);
    text.SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    // Long lines wrap at the box width, while surplus lines run on below or above it instead of
    // being cut off.
    text.SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    rewardText = &text;
}

void RewardView::OnDestroy() {
    if (instance == this) instance.Reset();
}

}  // namespace Kelvado::OnlineSdk
