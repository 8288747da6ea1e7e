#pragma once
// The back-navigation history of shown pages (oldest first) and the Android back button
// (Escape on the desktop): it closes the topmost page and reshows the one below, asks before
// leaving a level or the game, and leaves alone the dialogs that must not be dismissed.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

struct RecentlyAddedScreen {
    std::string name;
    engine::Ref<engine::GameObject> screenObject;
    engine::Ref<UIPage> page;
};

class BackHandler {
public:
    static std::vector<RecentlyAddedScreen> RecentScreen;

    static void ClearRecentScreens();
    static void PruneInvalidRecentScreens();
    static void BackEvent();
    static void AddRecentlyScreen(const std::string& name, UIPage* page, engine::GameObject* screenObject);
    static void RemoveRecentlyScreen(std::function<void()> onPageClosed = {});
    static void ShowLastToSecond(const RecentlyAddedScreen& entry);
    static void RemoveAllAboveLevelPanel(std::function<void()> onAllClosed = {});

    // Entry names, oldest first (state dumps and tests).
    static std::vector<std::string> Names();
};

}  // namespace KelvadoPuzzle
