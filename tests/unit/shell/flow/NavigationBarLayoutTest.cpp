// The tab bar spans the screen whichever tab is selected: the selected tab is the widest, the
// others share the rest, and no two tabs overlap.

#include <gtest/gtest.h>

#include <algorithm>

#include "src/shell/pages/NavigationBar.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle::testing {
namespace {

// The parameter is the tab to select, so each tab is measured in a game of its own.
class NavigationBarLayout : public ::testing::TestWithParam<NavigationType> {};

TEST_P(NavigationBarLayout, TheTabsSpanTheBarWithTheSelectedOneWidest) {
    FlowGame game;
    NavigationBar* bar = NavigationBar::Instance();
    ASSERT_NE(bar, nullptr);
    bar->SelectTab(GetParam());
    game.StepSeconds(0.5);

    const float screenWidth = static_cast<float>(game.shell.app.screenWidth());
    std::vector<FlowGame::ScreenRect> tabs;
    float selectedWidth = 0, widestOther = 0;
    for (const NavigationItem& item : bar->navigationItems) {
        ASSERT_TRUE(item.button);
        FlowGame::ScreenRect r = FlowGame::ScreenRectOf(item.button->gameObject());
        tabs.push_back(r);
        // The reference picks which maximum this tab feeds. With Shop selected, Home and
        // Collection both go into widestOther, so the last check compares Shop with the wider of
        // the two.
        float& width = item.type == GetParam() ? selectedWidth : widestOther;
        width = std::max(width, r.right - r.left);
    }
    // Sorting by left edge makes front and back the outermost tabs and puts screen neighbours side
    // by side, whatever order navigationItems has.
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
    // On a screen 1000 pixels wide, the first tab must start at 50 or less and the last must end
    // at 950 or more.
    EXPECT_LE(tabs.front().left, 0.05f * screenWidth);
    EXPECT_GE(tabs.back().right, 0.95f * screenWidth);
    // Half a pixel of overlap is tolerated: a right edge at 300.4 beside a left edge at 300
    // passes, 300.6 fails.
    for (std::size_t i = 1; i < tabs.size(); ++i) EXPECT_LE(tabs[i - 1].right, tabs[i].left + 0.5f) << "tabs overlap";
    EXPECT_GT(selectedWidth, widestOther);
}

INSTANTIATE_TEST_SUITE_P(EachTab, NavigationBarLayout,
                         ::testing::Values(NavigationType::Home, NavigationType::Collection, NavigationType::Shop),
                         [](const auto& info) {
                             switch (info.param) {
                                 case NavigationType::Home: return std::string("Home");
                                 case NavigationType::Collection: return std::string("Collection");
                                 case NavigationType::Shop: return std::string("Shop");
                             }
                             return std::string("Other");
                         });

}  // namespace
}  // namespace KelvadoPuzzle::testing
