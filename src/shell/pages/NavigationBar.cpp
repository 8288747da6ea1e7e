/*
 * Keeps one tab selected and brings the shown page, the tab widths and the icon, label and
 * highlight motions in line with it. A tap or SelectTab goes through OnButtonSelected, which moves
 * _selected, swaps the page through NavigationBarUtils and then asks for new tab widths. Those
 * widths need a layout pass, so NavigationAnimator works a frame later, from AfterLayout, on the
 * resulting button rectangles. The same resize pass runs on enable, on start and on each screen
 * size change.
 */
#include "src/shell/pages/NavigationBar.h"

#include "engine/ui/LayoutElement.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/ScreenResizeManager.h"
#include "src/shell/pages/HomePanel.h"
#include "src/shell/pages/MainPanels.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

void NavigationBar::Awake() {
    // The first bar to wake keeps the static slot. A later one leaves it alone, and the matching
    // test in OnDestroy stops it from clearing a slot it does not hold.
    if (!_instance) _instance = this;
}

void NavigationBar::OnDestroy() {
    navbarTween.Kill();
    StopAllCoroutines();
    if (_instance == this) _instance.Reset();
}

void NavigationBar::OnEnable() {
    _resize = ScreenResizeManager::OnScreenSizeChanged.Subscribe(*this, [this] { UpdateSizesAndSelection(); });
    ShowNavigationAnimation();
    // While _selected is still -1 every tab gets the narrow width; Start repeats the pass once it
    // has picked Home.
    UpdateSizesAndSelection();
}

void NavigationBar::OnDisable() {
    _resize.Disconnect();
    HideNavigation();
}

void NavigationBar::Start() {
    if (navigationItems.empty()) return;
    _selected = -1;
    for (std::size_t i = 0; i < navigationItems.size(); ++i)
        if (navigationItems[i].type == NavigationType::Home) {
            _selected = static_cast<int>(i);
            break;
        }
    // A Home item is required: without one the method ends here, before any button has its
    // listener.
    if (_selected < 0) return;
    // Home's icon gives the resting height for all tabs, so the icons need to be authored at the
    // same y.
    if (auto& icon = navigationItems[static_cast<std::size_t>(_selected)].icon) originalIconY = icon->localPosition().y;
    for (std::size_t i = 0; i < navigationItems.size(); ++i) {
        if (!navigationItems[i].button) continue;
        // The listener holds the index, not a reference to the item, so it stays valid if the
        // vector moves its elements; the bounds check covers a list that has shrunk.
        navigationItems[i].button->onClick.SetListener("NavigationBar", [this, i] {
            if (i < navigationItems.size()) OnButtonSelected(navigationItems[i]);
        });
    }
    UpdatePanels();
    UpdateSizesAndSelection();
}

const NavigationItem* NavigationBar::selectedItem() const {
    // Covers both "nothing selected yet" (-1) and an index past the end of the list, so callers
    // test the pointer instead of the index.
    if (_selected < 0 || static_cast<std::size_t>(_selected) >= navigationItems.size()) return nullptr;
    return &navigationItems[static_cast<std::size_t>(_selected)];
}

void NavigationBar::ShowNavigationAnimation() {
    navbarTween.Kill();
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (!rect) return;
    // Each show starts again from HiddenY and rises to 0, the bar's resting height; OutBack
    // overshoots a little before settling.
    rect->SetAnchoredPosition({0, HiddenY});
    navbarTween = engine::Tween::AnchorPosY(*rect, 0, 0.3f).SetEase(engine::Ease::OutBack);
}

void NavigationBar::HideNavigation() {
    navbarTween.Kill();
    // Set at once, without a tween, because the bar is being disabled and the next show starts
    // from this height anyway.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform())) rect->SetAnchoredPositionY(HiddenY);
}

void NavigationBar::OnButtonSelected(const NavigationItem& item) {
    AudioManager::Play("touch");
    const NavigationItem* current = selectedItem();
    // Tapping the current tab still clicks audibly but does not reload its page. Type and button
    // must both match, so two items of one type with different buttons count as different tabs.
    if (current && current->type == item.type && current->button == item.button) return;
    for (std::size_t i = 0; i < navigationItems.size(); ++i)
        if (&navigationItems[i] == &item) _selected = static_cast<int>(i);
    UpdatePanels();
    UpdateSizesAndSelection();
}

void NavigationBar::SelectTab(NavigationType type) {
    // The first item of the type wins, and a type with no tab does nothing. Going through
    // OnButtonSelected means a switch made from code also plays the touch sound.
    for (const NavigationItem& item : navigationItems)
        if (item.type == type) return OnButtonSelected(item);
}

void NavigationBar::UpdatePanels() {
    // Hiding all three first saves tracking which page the previous tab had opened.
    NavigationBarUtils::HideAllPanels();
    if (const NavigationItem* item = selectedItem()) NavigationBarUtils::ShowPanel(item->type);
}

void NavigationBar::UpdateSizesAndSelection() {
    // The widths are shares of the bar's own width, in its canvas's units: taken from the screen's
    // pixels, as on a phone whose screen matches the canvas's reference width, the tabs would
    // bunch up on any smaller screen and overflow on a larger one.
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    float width = rect ? rect->rect().width : 0;
    // A bar without a rect, or whose rect has no width yet, falls back to the screen's pixel
    // width.
    if (width <= 0) width = static_cast<float>(app().screenWidth());
    // On a bar 1000 units wide the selected tab asks for 500 and each other one for 300. Three
    // tabs ask for 1100 together, so these are requests to the layout and not final widths.
    for (std::size_t i = 0; i < navigationItems.size(); ++i)
        if (auto& button = navigationItems[i].button)
            NavigationBarUtils::SetPreferredWidth(*button, static_cast<int>(i) == _selected ? 0.5f * width : 0.3f * width);
    if (isActiveAndEnabled()) StartCoroutine(AfterLayout(this));
}

// Static and given a Ref, so the coroutine can notice after its wait that the bar has been
// destroyed.
engine::Routine NavigationBar::AfterLayout(engine::Ref<NavigationBar> self) {
    co_await engine::NextFrame();
    if (!self) co_return;
    const NavigationItem* item = self->selectedItem();
    if (item && item->button && self->selectedImage)
        NavigationAnimator::AnimateSelectedImage(*self->selectedImage, *item->button);
    self->UpdateVisualStates();
}

void NavigationBar::UpdateVisualStates() {
    for (std::size_t i = 0; i < navigationItems.size(); ++i)
        NavigationAnimator::AnimateItem(navigationItems[i], static_cast<int>(i) == _selected, originalIconY);
}

void NavigationBarUtils::HideAllPanels() {
    UIController::HidePage<HomePanel>();
    UIController::HidePage<ShopPanel>();
    UIController::HidePage<CollectionPanel>();
}

void NavigationBarUtils::ShowPanel(NavigationType type) {
    switch (type) {
        case NavigationType::Home: UIController::ShowPage<HomePanel>(); break;
        case NavigationType::Collection: UIController::ShowPage<CollectionPanel>(); break;
        case NavigationType::Shop: UIController::ShowPage<ShopPanel>(); break;
    }
}

void NavigationBarUtils::SetPreferredWidth(engine::Button& button, float width) {
    button.gameObject().GetOrAddComponent<engine::LayoutElement>().SetPreferredWidth(width);
}

void NavigationAnimator::AnimateSelectedImage(engine::RectTransform& selectedImage, engine::Button& targetButton) {
    auto* buttonRect = dynamic_cast<engine::RectTransform*>(&targetButton.transform());
    if (!buttonRect) return;
    // Only the width follows the button; the highlight keeps its own height.
    selectedImage.SetSizeDelta({buttonRect->rect().width, selectedImage.sizeDelta().y});
    // A local x is copied from the button to the highlight, so their parents' spaces must line up.
    engine::Tween::LocalMoveX(&selectedImage, buttonRect->localPosition().x, 0.3f).SetEase(engine::Ease::InOutQuad);
}

void NavigationAnimator::AnimateItem(const NavigationItem& item, bool isSelected, float originalIconY) {
    if (item.icon) {
        engine::Tween::Scale(item.icon, isSelected ? 1.3f : 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
        // The target is built from the resting height, not the current one, so repeated passes
        // never add up: an icon resting at 10 goes to 95 when selected and back to 10 afterwards.
        engine::Tween::LocalMoveY(item.icon, isSelected ? originalIconY + NavigationBar::SelectedIconLift : originalIconY, 0.3f)
            .SetEase(engine::Ease::OutBack);
    }
    // Every tab keeps its name; the selected one's reads larger.
    if (item.text) engine::Tween::Scale(item.text, isSelected ? 1.0f : 0.8f, 0.3f).SetEase(engine::Ease::OutBack);
}

}  // namespace KelvadoPuzzle
