/*
 * Forwards the board's page requests to the UI controller and the back-navigation history. The
 * board names a page by id, while the controller's calls are templates on the page class, so a
 * switch turns the run-time id into a compile-time type. Only Init uses the stored controller; the
 * other methods go through static functions.
 */
#include "src/scenes/ShellPageFramework.h"

#include "src/shell/pages/HomePanel.h"
#include "src/shell/pages/LevelCompletePanel.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/pages/OutOfMovesPopup.h"
#include "src/shell/ui/BackHandler.h"

namespace KelvadoPuzzle {
namespace {

// Calls f with a null pointer whose type names the page class; the pointer carries no object and
// must not be dereferenced. A new page id needs a case here, as an id without one does nothing.
template <class F>
void WithPageType(PageId page, F&& f) {
    switch (page) {
        case PageId::HomePanel: return f(static_cast<HomePanel*>(nullptr));
        case PageId::LevelPanel: return f(static_cast<LevelPanel*>(nullptr));
        case PageId::LevelCompletePanel: return f(static_cast<LevelCompletePanel*>(nullptr));
        case PageId::OutOfMovesPopup: return f(static_cast<OutOfMovesPopup*>(nullptr));
    }
}

}  // namespace

void ShellPageFramework::Init() {
    if (_controller) _controller->Init();
}

void ShellPageFramework::ShowPage(PageId page, std::function<void()> onPageOpened) {
    // Moving the callback inside the lambda is fine because at most one case runs it.
    WithPageType(page, [&](auto* tag) { UIController::ShowPage<std::remove_pointer_t<decltype(tag)>>(std::move(onPageOpened)); });
}

void ShellPageFramework::HidePage(PageId page, std::function<void()> onPageClosed) {
    WithPageType(page, [&](auto* tag) { UIController::HidePage<std::remove_pointer_t<decltype(tag)>>(std::move(onPageClosed)); });
}

void ShellPageFramework::ShowOutOfMovesPopup(LevelFailedType reason) {
    // This page takes the failure reason as an argument, which the id-based ShowPage cannot carry.
    UIController::ShowPage<OutOfMovesPopup, LevelFailedType>(reason);
}

int ShellPageFramework::RecentScreenCount() const { return static_cast<int>(BackHandler::RecentScreen.size()); }
void ShellPageFramework::RemoveRecentlyScreen() { BackHandler::RemoveRecentlyScreen(); }
void ShellPageFramework::ClearRecentScreens() { BackHandler::ClearRecentScreens(); }
void ShellPageFramework::RemoveAllAboveLevelPanel(std::function<void()> onAllClosed) {
    BackHandler::RemoveAllAboveLevelPanel(std::move(onAllClosed));
}
void ShellPageFramework::BackEvent() { BackHandler::BackEvent(); }
void ShellPageFramework::StopAllPageAnimations() { UIController::StopAllPageAnimations(); }

}  // namespace KelvadoPuzzle
