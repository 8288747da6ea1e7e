#pragma once
// The page registry: every direct child of the controller's object that carries a UIPage is
// registered under its class (one page per class) and shown and hidden by class. Showing a
// page pauses the board (the level screen page lets it play); hiding any page lets it play.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class UIController : public engine::Component {
public:
    // Builds the registry from the children of this object, in child order, and initialises
    // each page once. Called by the game manager at creation.
    void Init();

    template <class T>
    static void ShowPage(std::function<void()> onPageOpened = {});
    template <class T, class TData>
        requires(!std::is_invocable_v<TData>)
    static T* ShowPage(TData data, std::function<void()> onPageOpened = {});
    template <class T>
    static void HidePage(std::function<void()> onPageClosed = {});
    static void ShowPageByType(std::type_index pageType);
    static void HidePageByType(std::type_index pageType, std::function<void()> onPageClosed = {});

    template <class T>
    static T* GetPage();
    template <class T>
    static bool TryGetPage(T*& page);
    template <class T>
    static bool IsPageDisplayed();
    static std::optional<std::type_index> GetPageTypeFromObject(const engine::GameObject* object);
    static void StopAllPageAnimations();

    // Pages by their class name without namespace ("UnlockBoosterPopup"), for the framework's
    // rules and for subsystems that must reach a page without depending on its class.
    static UIPage* GetPageByClassName(std::string_view className);
    static bool IsPageDisplayedByClassName(std::string_view className);
    static UIPage* GetPageByType(std::type_index pageType);
    // ShowPageByType of the page registered under that class name (nothing when none is).
    static void ShowPageByClassName(std::string_view className);
    // HidePageByType of the page registered under that class name; `onPageClosed` runs at once
    // when none is.
    static void HidePageByClassName(std::string_view className, std::function<void()> onPageClosed = {});

    // Live registered pages in registration order.
    static std::vector<UIPage*> Pages();
    static void ClearRegistry();

private:
    static UIPage* Lookup(std::type_index type, const char* caller);
    static void ApplyGameModeFor(const UIPage& page);
    static void ShowRegistered(UIPage& page, const std::function<void()>& beforeActivate,
                               const std::function<void()>& onPageOpened);

    static std::vector<engine::Ref<UIPage>> pages;
    static std::map<std::type_index, engine::Ref<UIPage>> pagesLink;
    static std::map<std::string, std::type_index, std::less<>> typesByName;
};

template <class T>
void UIController::ShowPage(std::function<void()> onPageOpened) {
    if (UIPage* page = Lookup(typeid(T), "ShowPage")) ShowRegistered(*page, {}, onPageOpened);
}

template <class T, class TData>
    requires(!std::is_invocable_v<TData>)
T* UIController::ShowPage(TData data, std::function<void()> onPageOpened) {
    UIPage* page = Lookup(typeid(T), "ShowPage");
    if (!page) return nullptr;
    ShowRegistered(
        *page,
        [&] {
            if (auto* withData = dynamic_cast<IPageWithData<TData>*>(page)) withData->SetData(std::move(data));
        },
        onPageOpened);
    return static_cast<T*>(page);
}

template <class T>
void UIController::HidePage(std::function<void()> onPageClosed) {
    if (Lookup(typeid(T), "HidePage")) HidePageByType(typeid(T), std::move(onPageClosed));
}

template <class T>
T* UIController::GetPage() {
    auto it = pagesLink.find(typeid(T));
    return it == pagesLink.end() ? nullptr : static_cast<T*>(it->second.Get());
}

template <class T>
bool UIController::TryGetPage(T*& page) {
    page = GetPage<T>();
    return page != nullptr;
}

template <class T>
bool UIController::IsPageDisplayed() {
    T* page = GetPage<T>();
    return page && page->IsPageDisplayed();
}

}  // namespace KelvadoPuzzle
