#pragma once
// The page framework as the board reaches it: the board's page calls (by page id) forwarded to
// UIController and BackHandler. The game scene installs one on the App.

#include "engine/core/Object.h"
#include "src/puzzle/level/PageFramework.h"
#include "src/shell/ui/UIController.h"

namespace KelvadoPuzzle {

class ShellPageFramework : public IPageFramework {
public:
    explicit ShellPageFramework(UIController& controller) : _controller(&controller) {}

    void Init() override;
    void ShowPage(PageId page, std::function<void()> onPageOpened) override;
    void HidePage(PageId page, std::function<void()> onPageClosed) override;
    void ShowOutOfMovesPopup(LevelFailedType reason) override;
    int RecentScreenCount() const override;
    void RemoveRecentlyScreen() override;
    void ClearRecentScreens() override;
    void RemoveAllAboveLevelPanel(std::function<void()> onAllClosed) override;
    void BackEvent() override;
    void StopAllPageAnimations() override;

private:
    engine::Ref<UIController> _controller;
};

}  // namespace KelvadoPuzzle
