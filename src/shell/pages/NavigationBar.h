/*
 * Declares the bar's state and its two groups of static helpers: one shows pages and requests
 * widths, the other animates a tab and the highlight. The bar owns the selection as an index into
 * navigationItems, and the helpers receive what they need as arguments, keeping no state of their
 * own.
 */
#pragma once
// The bottom bar that switches between the three main panels (home, collection, shop): the
// selected tab is wider, its icon lifts and grows and its label shows, and a highlight slides
// behind it.

#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace KelvadoPuzzle {

enum class NavigationType { Home = 0, Collection = 1, Shop = 2 };

// One tab as set up on the bar. Button, icon and text are each tested before use, so a tab may
// lack any of them.
struct NavigationItem {
    NavigationType type = NavigationType::Home;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::RectTransform> icon;
    engine::Ref<engine::RectTransform> text;
};

class NavigationBar : public engine::Component {
public:
    // Anchored y of the hidden bar; the shown bar rests at 0.
    static constexpr float HiddenY = -250;
    // How far the selected icon rises above its resting height.
    static constexpr float SelectedIconLift = 85;

    // Null before a bar has woken and after the registered one is destroyed, so test it before
    // use.
    static NavigationBar* Instance() { return _instance.Get(); }

    std::vector<NavigationItem> navigationItems;
    engine::Ref<engine::RectTransform> selectedImage;

    void SelectTab(NavigationType type);
    void OnButtonSelected(const NavigationItem& item);
    void UpdatePanels();
    void UpdateSizesAndSelection();
    void UpdateVisualStates();
    void ShowNavigationAnimation();
    void HideNavigation();
    const NavigationItem* selectedItem() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine AfterLayout(engine::Ref<NavigationBar> self);

    static inline engine::Ref<NavigationBar> _instance;
    engine::Tween navbarTween;
    // Index into navigationItems, or -1 while no tab is selected; read it through selectedItem()
    // to get the range check.
    int _selected = -1;
    float originalIconY = 0;
    engine::ScopedConnection _resize;
};

struct NavigationBarUtils {
    static void HideAllPanels();
    static void ShowPanel(NavigationType type);
    static void SetPreferredWidth(engine::Button& button, float width);
};

struct NavigationAnimator {
    static void AnimateSelectedImage(engine::RectTransform& selectedImage, engine::Button& targetButton);
    static void AnimateItem(const NavigationItem& item, bool isSelected, float originalIconY);
};

}  // namespace KelvadoPuzzle
