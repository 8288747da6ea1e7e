/*
 * Keeps the registry of pages and opens and closes them by type or by class name. Init fills three
 * static containers from the controller's children: an ordered list, a map by class, and a table
 * of names that leads into that map. Show and hide calls find the page there, set whether the
 * board plays and run the page's own steps; a newly shown page is also recorded with BackHandler.
 * Before Init has run, lookups find nothing.
 */
#include "src/shell/ui/UIController.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "src/shell/ui/BackHandler.h"
#include "src/shell/ui/IBoosterScreen.h"
#include "src/shell/ui/IGameMode.h"

namespace KelvadoPuzzle {

std::vector<engine::Ref<UIPage>> UIController::pages;
std::map<std::type_index, engine::Ref<UIPage>> UIController::pagesLink;
// The transparent comparison lets a string_view be looked up without building a std::string.
std::map<std::string, std::type_index, std::less<>> UIController::typesByName;

namespace {

void SetBoardPlaying(bool playing) {
    if (IGameMode* gameMode = engine::UseService<IGameMode>()) gameMode->SetBoardPlaying(playing);
}

// A page that opens ends any fly-in's hold on taps.
void ReleaseRaycastBlocker() {
    if (IBoosterScreen* boosters = engine::UseService<IBoosterScreen>()) boosters->SetRaycastBlocker(false);
}

}  // namespace

void UIController::ClearRegistry() {
    pages.clear();
    pagesLink.clear();
    typesByName.clear();
}

void UIController::Init() {
    // The containers are static, so entries from an earlier controller would otherwise remain and
    // make new pages look like duplicates.
    ClearRegistry();
    // A copy: a page's Init may add children to the controller.
    std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* child : children) {
        UIPage* page = child->gameObject().GetComponent<UIPage>();
        if (!page) continue;
        page->SetName();
        // This is the object's actual class, not UIPage, so each class can have one page. The
        // first child of a class wins; a later one is reported and gets no Init.
        std::type_index type(typeid(*page));
        if (pagesLink.count(type)) {
            engine::Log::Error(
                "[UI Controller] Page {0} is already added to the Popup Utils. Please remove the duplicate object to "
                "resolve this issue.",
                engine::ShortTypeName(typeid(*page)));
            continue;
        }
        // Registered before its Init runs, so that Init can already look up this page and the
        // earlier ones, but not those that follow.
        pagesLink.emplace(type, engine::Ref<UIPage>(page));
        typesByName.emplace(engine::ShortTypeName(typeid(*page)), type);
        pages.emplace_back(page);
        page->Init();
    }
}

// Logs a missing or destroyed page under the caller's name, whereas GetPageByType returns null
// silently.
UIPage* UIController::Lookup(std::type_index type, const char* caller) {
    auto it = pagesLink.find(type);
    if (it == pagesLink.end() || !it->second) {
        engine::Log::Error("[UI Controller] {0}: page {1} is not registered.", caller, type.name());
        return nullptr;
    }
    return it->second.Get();
}

UIPage* UIController::GetPageByType(std::type_index pageType) {
    auto it = pagesLink.find(pageType);
    return it == pagesLink.end() ? nullptr : it->second.Get();
}

UIPage* UIController::GetPageByClassName(std::string_view className) {
    auto it = typesByName.find(className);
    return it == typesByName.end() ? nullptr : GetPageByType(it->second);
}

void UIController::ShowPageByClassName(std::string_view className) {
    auto it = typesByName.find(className);
    if (it != typesByName.end()) ShowPageByType(it->second);
}

void UIController::HidePageByClassName(std::string_view className, std::function<void()> onPageClosed) {
    auto it = typesByName.find(className);
    if (it != typesByName.end()) {
        HidePageByType(it->second, std::move(onPageClosed));
        return;
    }
    // An unknown name ends like a page that is already hidden: the board plays and the callback
    // runs, so the caller's next step still happens.
    SetBoardPlaying(true);
    if (onPageClosed) onPageClosed();
}

bool UIController::IsPageDisplayedByClassName(std::string_view className) {
    UIPage* page = GetPageByClassName(className);
    return page && page->IsPageDisplayed();
}

std::optional<std::type_index> UIController::GetPageTypeFromObject(const engine::GameObject* object) {
    if (!object) return std::nullopt;
    // Compares addresses, so only the page's own object matches, not a parent or child of it.
    for (auto& [type, page] : pagesLink)
        if (page && &page->gameObject() == object) return type;
    return std::nullopt;
}

// Gives the pages that still exist, in the order Init registered them.
std::vector<UIPage*> UIController::Pages() {
    std::vector<UIPage*> live;
    for (auto& page : pages)
        if (page) live.push_back(page.Get());
    return live;
}

void UIController::StopAllPageAnimations() {
    for (UIPage* page : Pages()) page->StopAnimations();
}

void UIController::ApplyGameModeFor(const UIPage& page) {
    SetBoardPlaying(page.KeepsBoardPlaying());
}

// Unlike ShowPageByType, this sets the board's mode even when the page is already displayed. The
// two callbacks run only when the page is newly opened.
void UIController::ShowRegistered(UIPage& page, const std::function<void()>& beforeActivate,
                                  const std::function<void()>& onPageOpened) {
    ApplyGameModeFor(page);
    ReleaseRaycastBlocker();
    if (page.IsPageDisplayed()) return;
    page.OnPageResume();
    // Runs while the page is not yet activated, so what it sets is in place before the show
    // animation starts.
    if (beforeActivate) beforeActivate();
    page.ActivePage();
    page.PlayShowAnimation();
    BackHandler::AddRecentlyScreen(page.gameObject().name(), &page, &page.gameObject());
    if (onPageOpened) onPageOpened();
}

void UIController::ShowPageByType(std::type_index pageType) {
    ReleaseRaycastBlocker();
    UIPage* page = GetPageByType(pageType);
    // A page already displayed returns here, leaving the board's mode and the back history
    // unchanged.
    if (!page || page->IsPageDisplayed()) return;
    ApplyGameModeFor(*page);
    page->OnPageResume();
    page->ActivePage();
    page->PlayShowAnimation();
    // Recorded under the object's name, not its class name; BackHandler compares that name with
    // the ScreenState constants.
    BackHandler::AddRecentlyScreen(page->gameObject().name(), page, &page->gameObject());
}

void UIController::HidePageByType(std::type_index pageType, std::function<void()> onPageClosed) {
    // The board is set playing even if there turns out to be no page to hide.
    SetBoardPlaying(true);
    UIPage* page = GetPageByType(pageType);
    if (!page || !page->IsPageDisplayed()) {
        if (onPageClosed) onPageClosed();
        return;
    }
    // The page may be destroyed before the animation's callback runs; the reference is then empty,
    // deactivation is skipped and onPageClosed still runs.
    engine::Ref<UIPage> ref(page);
    page->PlayHideAnimation([ref, onPageClosed = std::move(onPageClosed)] {
        if (UIPage* p = ref.Get()) p->DeActivePage();
        if (onPageClosed) onPageClosed();
    });
}

}  // namespace KelvadoPuzzle
