#pragma once
// Names of the page objects the back-navigation history recognises; a page object must carry
// exactly this name.

#include <string_view>

namespace KelvadoPuzzle {

struct ScreenState {
    static constexpr std::string_view LevelPanel = "LevelPanel";
    static constexpr std::string_view LevelCompletePanel = "LevelCompletePanel";
    static constexpr std::string_view HomePanel = "HomePanel";
    static constexpr std::string_view CollectionPanel = "CollectionPanel";
    static constexpr std::string_view ShopPanel = "ShopPanel";
    static constexpr std::string_view LevelFailedPopup = "LevelFailedPopup";
    static constexpr std::string_view NoMoreLivesPopup = "NoMoreLivesPopup";
};

}  // namespace KelvadoPuzzle
