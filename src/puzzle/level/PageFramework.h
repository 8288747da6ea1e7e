#pragma once
// The few calls the board makes into the screen and popup framework (pages shown and hidden by
// type, the back-navigation history). The composition root registers the shell's
// implementation as a service of the App (`app.SetService<IPageFramework>`); the board reads it
// with `engine::UseService<IPageFramework>()`, so without one the calls are logged once and
// skipped and the board runs headless.

#include <functional>

namespace KelvadoPuzzle {

// The pages the board opens or closes.
enum class PageId { HomePanel, LevelPanel, LevelCompletePanel, OutOfMovesPopup };

// Why a level was lost (shown by the out-of-moves popup).
enum class LevelFailedType { NoMoves = 0, NoColorMatch = 1 };

const char* ToString(PageId page);
const char* ToString(LevelFailedType type);

class IPageFramework {
public:
    virtual ~IPageFramework() = default;
    // UIController.Init: builds the page registry.
    virtual void Init() = 0;
    // UIController.ShowPage<T>(onPageOpened) / HidePage<T>(onPageClosed). Callbacks may be empty.
    virtual void ShowPage(PageId page, std::function<void()> onPageOpened) = 0;
    virtual void HidePage(PageId page, std::function<void()> onPageClosed) = 0;
    // UIController.ShowPage<OutOfMovesPopup, LevelFailedType>(reason, null).
    virtual void ShowOutOfMovesPopup(LevelFailedType reason) = 0;
    // BackHandler: size of RecentScreen, RemoveRecentlyScreen(null), ClearRecentScreens,
    // RemoveAllAboveLevelPanel(onAllClosed), BackEvent.
    virtual int RecentScreenCount() const = 0;
    virtual void RemoveRecentlyScreen() = 0;
    virtual void ClearRecentScreens() = 0;
    virtual void RemoveAllAboveLevelPanel(std::function<void()> onAllClosed) = 0;
    virtual void BackEvent() = 0;
    // UIController.StopAllPageAnimations.
    virtual void StopAllPageAnimations() = 0;
};


}  // namespace KelvadoPuzzle
