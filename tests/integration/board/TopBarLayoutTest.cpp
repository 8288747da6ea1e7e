// The level top bar's goal row as every shipped level lays it out: each goal shown (blocks,
// locks, hidden blocks) keeps its icon and its full number apart from every other goal and from
// the moves counter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/puzzle/board/LevelMaker.h"
#include "src/puzzle/data/JsonManager.h"
#include "tests/integration/board/BoardHarness.h"

namespace board_test {
namespace {

struct Box {
    std::string name;
    float left, bottom, right, top;
};

Box BoxOf(const std::string& name, engine::GameObject& object) {
    auto corners = dynamic_cast<engine::RectTransform&>(object.transform()).GetWorldCorners();
    return {name, corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

bool Overlap(const Box& a, const Box& b) {
    constexpr float kTouch = 0.01f;  // shared edges are not an overlap
    return a.left < b.right - kTouch && b.left < a.right - kTouch && a.bottom < b.top - kTouch &&
           b.bottom < a.top - kTouch;
}

struct Goal {
    const char* name;
    engine::GameObject* group;
    engine::Text* text;
    int count;
};

// The visible parts of the shown goals, after checking that each number fits its rectangle.
std::vector<Box> GoalParts(const std::vector<Goal>& goals) {
    std::vector<Box> parts;
    for (const Goal& goal : goals) {
        EXPECT_EQ(goal.group->activeSelf(), goal.count > 0) << goal.name;
        if (!goal.group->activeSelf()) continue;
        EXPECT_EQ(goal.text->text(), std::to_string(goal.count)) << goal.name;
        Box text = BoxOf(std::string(goal.name) + " number", goal.text->gameObject());
        const engine::Vec2 size = dynamic_cast<engine::RectTransform&>(goal.text->transform()).rect().size();
        EXPECT_LE(goal.text->preferredWidth(), size.x + 0.5f) << goal.name << " number \"" << goal.text->text() << "\" is clipped";
        EXPECT_LE(goal.text->preferredHeight(), size.y + 0.5f) << goal.name << " number \"" << goal.text->text() << "\" wraps";
        parts.push_back(text);
        engine::Transform* icon = goal.group->transform().Find("Icon");
        EXPECT_NE(icon, nullptr) << goal.name;
        if (icon) parts.push_back(BoxOf(std::string(goal.name) + " icon", icon->gameObject()));
    }
    return parts;
}

TEST(TopBarLayout, EveryShippedLevelShowsEachGoalApartAndInFull) {
    BoardHarness h;
    ASSERT_TRUE(h.EnterLevel());
    LevelTopBar& bar = *h.topBar;
    auto* goalMaker = h.objects.gameManagerObject->GetComponent<LevelMakerGoal>();
    ASSERT_NE(goalMaker, nullptr);
    int levels = 0;
    for (int n = 1; JsonManager::IsAvailableInAllLevels(n); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::optional<AllItems> record = JsonManager::LoadCurrentLevel(n);
        ASSERT_TRUE(record);
        ++levels;
        // The level screen opens on the level's goals, as when the level is entered.
        h.pages->levelPanel->SetActive(false);
        goalMaker->SetGoal(*record);
        h.pages->levelPanel->SetActive(true);
        h.Step(static_cast<int>(0.8 / kDt));  // the bar's slide and the counters' count
        engine::Canvas::ForceUpdateCanvases();

        std::vector<Box> parts = GoalParts({
            {"block", bar.blockObject.Get(), bar.blockScore_Text.Get(), GameManager::BlockGoalScore()},
            {"lock", bar.lockObject.Get(), bar.lockScore_Text.Get(), GameManager::LockGoalScore()},
            {"hidden", bar.invisibleObject.Get(), bar.invisibleScore_Text.Get(), GameManager::InvisibleGoalScore()},
        });
        parts.push_back(BoxOf("moves", bar.totalMoves->gameObject()));
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(parts[i], parts[j])) << parts[i].name << " overlaps " << parts[j].name;
        if (::testing::Test::HasFailure()) break;  // one level's report is enough
    }
    EXPECT_GE(levels, 150);
}

}  // namespace
}  // namespace board_test
